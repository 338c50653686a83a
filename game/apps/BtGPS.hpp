// BtGPS: raises the map's hidden side roads out of the ground. Their triggers stay off during the
// one-second rise, so the runner can only enter a road standing at its final height.
#pragma once

#include <vector>

#include "game/apps/BtApp.hpp"

namespace engine {
class BoxCollider;
}

namespace Orvane {

class BtGPS : public BtApp {
public:
    static constexpr float kRoadHeight = -0.5f;
    static constexpr float kRiseTime = 1;

    static constexpr AppFacts kFacts{.use = AppUse::RaiseSideRoad};

    void Action() override;

    // The triggers of the side roads in `road` and below it, inactive ones included. A side road's
    // trigger is the box collider on its own object; the side roads are found by their registered
    // component name, as this app needs nothing else of the course's code.
    static std::vector<engine::Ref<engine::BoxCollider>> SideRoadTriggers(const engine::GameObject& road);
    static void ToggleTriggers(const std::vector<engine::Ref<engine::BoxCollider>>& triggers, bool value);
};

}  // namespace Orvane
