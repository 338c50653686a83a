// BtMusic: an invincible rainbow leap: up, then a long push forward, invincible for 3 s.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtMusic : public BtApp {
public:
    static constexpr float kLiftForce = 600;
    static constexpr float kThrustForce = 1000;
    static constexpr float kThrustAt = 0.75f;   // seconds after the lift
    static constexpr float kFlightTime = 1.5f;  // then the runner drives itself again
    static constexpr float kInvincibleTime = 3;

    static constexpr AppFacts kFacts{.use = AppUse::Fly,
                                     .pushes = {{{.at = 0, .up = kLiftForce},
                                                 {.at = kThrustAt, .forward = kThrustForce, .resetVelocity = false}}},
                                     .stopsRunningFor = kFlightTime,
                                     .lasts = kInvincibleTime};

    void Action() override;

private:
    void SetRainbow(bool on) const;
};

}  // namespace Orvane
