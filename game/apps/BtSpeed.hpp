// BtSpeed: a short speed boost. Tapping again during the boost extends it: the boost always ends
// 1.5 s after the last tap.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtSpeed : public BtApp {
public:
    static constexpr float kBoost = 3;       // times the normal speed
    static constexpr float kDuration = 1.5f;  // seconds after the last tap
    static constexpr AppFacts kFacts{.use = AppUse::Burst, .lasts = kDuration, .boost = kBoost};

    void Action() override;

private:
    engine::RoutineHandle speedSequence;  // the pending return to normal speed
    engine::RoutineHandle fxSequence;     // the pending end of the speed lines
};

}  // namespace Orvane
