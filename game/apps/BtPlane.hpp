// BtPlane: the runner tips forward like a plane, rises and shoots forward, then rights itself.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtPlane : public BtApp {
public:
    static constexpr float kLiftForce = 450;
    static constexpr float kThrustForce = 750;

    void Action() override;
};

}  // namespace Orvane
