// MapManager: an optional explicit order of maps for the catalogue. The list is emptied at
// creation and nothing fills it, so maps load from "Maps/" unless a tool supplies an order.
#pragma once

#include <memory>
#include <vector>

#include "engine/resources/Template.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

// One a game: a second one removes its object at creation.
class MapManager : public OVBehaviour {
public:
    bool useMapOrder = false;
    std::vector<std::shared_ptr<engine::Template>> mapOrder;

    void Reflect(engine::Fields& f) override { f("useMapOrder", useMapOrder); }
    void OnCreate() override;
};

}  // namespace Orvane
