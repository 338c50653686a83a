// BtJump: a single jump.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtJump : public BtApp {
public:
    static constexpr float kJumpForce = 300;  // one physics step of it: 6 m/s up on the runner's mass of 1

    static constexpr AppFacts kFacts{.use = AppUse::Hop, .pushes = {{{.at = 0, .up = kJumpForce}}}};

    void Action() override;
};

}  // namespace Orvane
