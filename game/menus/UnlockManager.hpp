// UnlockManager: the app unlock schedule. Which map first hands out which app, derived once from
// the gates of every map template in catalogue order; the win menu draws the road of levels from it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/Template.hpp"
#include "game/core/OVSingleton.hpp"

namespace Orvane {

struct AppUnlockInfo {
    std::shared_ptr<engine::Sprite> app;  // the picture on the app's button
    engine::Color appColor;                // its tint: the picture as the player sees it
    std::shared_ptr<engine::Template> map;  // the map whose gates first hand it out ("Map7")
    // The map's number, read back from its name; -1 when the name is not "Map" + digits.
    int MapNumber() const;
};

class UnlockManager : public OVSingleton<UnlockManager> {
public:
    const std::vector<AppUnlockInfo>& Unlocks() const { return unlocks_; }
    void Start() override;
    // Builds the schedule from an ordered list of map templates (the first frame passes the catalogue's).
    static std::vector<AppUnlockInfo> Build(const std::vector<std::shared_ptr<engine::Template>>& maps);

private:
    std::vector<AppUnlockInfo> unlocks_;
};

}  // namespace Orvane
