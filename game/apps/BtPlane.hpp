// BtPlane: the runner tips forward like a plane, rises and shoots forward, then rights itself.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtPlane : public BtApp {
public:
    static constexpr float kLiftForce = 450;
    static constexpr float kThrustForce = 750;
    static constexpr float kThrustAt = 0.75f;   // seconds after the lift
    static constexpr float kFlightTime = 1.5f;  // then the runner drives itself again

    static constexpr AppFacts kFacts{.use = AppUse::Fly,
                                     .pushes = {{{.at = 0, .up = kLiftForce},
                                                 {.at = kThrustAt, .forward = kThrustForce, .resetVelocity = false}}},
                                     .stopsRunningFor = kFlightTime};

    void Action() override;
};

}  // namespace Orvane
