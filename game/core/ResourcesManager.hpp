// ResourcesManager: the level catalogue. Level n plays Maps/Map(n-1); past the last map each level
// draws a random map, kept for retries until the level is won.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class ResourcesManager : public OVBehaviour {
public:
    static inline const std::string PATH_MAP = "Maps/";
    int ignoreFirstMapRandom = 0;
    int numberMaps = 1;
    // Far more maps than the game ships; each one the catalogue names is looked for on disk.
    static constexpr int kMaxMaps = 1000;

    void setMapLast(std::shared_ptr<engine::Template> m) { mapLast_ = std::move(m); }

    std::shared_ptr<engine::Template> GetMap();
    std::shared_ptr<engine::Template> GetMapData(int num);
    // How many cached templates were loaded from disk (lets tests see that nothing loads twice).
    int loadsDone() const { return loads_; }

    void Reflect(engine::Fields& f) override {
        f("ignoreFirstMapRandom", ignoreFirstMapRandom, {0, kMaxMaps});
        f("numberMaps", numberMaps, {0, kMaxMaps});
    }
    void OnCreate() override;

private:
    int CatalogueSize() const;
    void ReleaseMapsBut(const std::shared_ptr<engine::Template>& kept);
    std::shared_ptr<engine::Template> mapLast_;
    std::vector<std::shared_ptr<engine::Template>> _maps;
    int loads_ = 0;
};

}  // namespace Orvane
