// MapManager: an optional explicit order of maps for the catalogue. The list is emptied at
// creation and nothing fills it, so maps load from "Maps/" unless a tool supplies an order.
#pragma once

#include <memory>
#include <vector>

#include "engine/resources/Template.hpp"
#include "game/core/OVSingleton.hpp"

namespace Orvane {

class MapManager : public OVSingleton<MapManager> {
public:
    bool useMapOrder = false;
    std::vector<std::shared_ptr<engine::Template>> mapOrder;

    void Reflect(engine::Fields& f) override { f("useMapOrder", useMapOrder); }
    void OnCreate() override;
};

}  // namespace Orvane
