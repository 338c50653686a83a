// BtShape: gives the runner's body a random shape, each axis drawn on its own. The body keeps it
// until another tap or the reset at the next map.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtShape : public BtApp {
public:
    static constexpr float kMinScale = 0.25f;
    static constexpr float kMaxScale = 1.5f;
    static constexpr float kShapeTime = 1.0f;  // seconds the body takes to reach its new shape
    // By then the elastic ease's last wobbles are within 3 % of the new shape: a player can tell
    // whether it is small enough.
    static constexpr float kShapeSettled = 0.7f * kShapeTime;
    static constexpr AppFacts kFacts{
        .use = AppUse::Shrink, .shrinksTo = kMinScale, .randomSize = true, .settles = kShapeSettled};

    void Action() override;
};

}  // namespace Orvane
