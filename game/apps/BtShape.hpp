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
    static constexpr AppFacts kFacts{
        .use = AppUse::Shrink, .shrinksTo = kMinScale, .randomSize = true, .settles = kShapeTime};

    void Action() override;
};

}  // namespace Orvane
