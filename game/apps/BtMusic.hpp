// BtMusic: an invincible rainbow leap: up, then a long push forward, invincible for 3 s.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtMusic : public BtApp {
public:
    static constexpr float kLiftForce = 600;
    static constexpr float kThrustForce = 1000;
    static constexpr float kInvincibleTime = 3;

    void Action() override;

private:
    void SetRainbow(bool on) const;
};

}  // namespace Orvane
