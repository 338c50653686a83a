// BtSnap: a quick squeeze, then the runner is a ghost for 3 s and passes through obstacles, with a
// short burst of speed.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtSnap : public BtApp {
public:
    static constexpr float kGhostTime = 3;
    static constexpr float kBoost = 1.5f;
    static constexpr float kSpeedTime = 1.5f;

    static constexpr AppFacts kFacts{.use = AppUse::PassThrough, .lasts = kGhostTime};

    void Action() override;
};

}  // namespace Orvane
