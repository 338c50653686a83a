// BtSettings: opens the phone's settings screen (size and speed of the run).
#pragma once

#include "game/apps/BtApp.hpp"
#include "game/screens/ScreenSettings.hpp"

namespace Orvane {

class BtSettings : public BtApp {
public:
    // Its screen's size-minus button, pressed all the way, makes the phone this much of its size.
    static constexpr AppFacts kFacts{
        .use = AppUse::Shrink, .shrinksTo = 1 - ScreenSettings::kMaxSteps * ScreenSettings::kSizeStep};

    void Action() override;
};

}  // namespace Orvane
