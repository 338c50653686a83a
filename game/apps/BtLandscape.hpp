// BtLandscape: widens the road; the runner can steer further sideways and the camera follows
// further. Every tap widens again by the same amounts.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtLandscape : public BtApp {
public:
    static constexpr float kCameraWiden = 0.325f;  // each side of the camera's box, over one second
    static constexpr float kGroundWiden = 0.65f;   // added to the ground's x scale

    static constexpr AppFacts kFacts{.use = AppUse::WidenRoad};

    void Action() override;
};

}  // namespace Orvane
