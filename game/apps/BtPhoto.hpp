// BtPhoto: a camera flash that stuns every active obstacle for 3 s: their animations stand still
// and their stun effect shows. A new tap restarts the 3 s.
#pragma once

#include "engine/routine/Routine.hpp"
#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtPhoto : public BtApp {
public:
    static constexpr float kFlashTime = 1;
    static constexpr float kStunTime = 3;

    static constexpr AppFacts kFacts{.use = AppUse::Freeze, .lasts = kStunTime};

    void Action() override;

private:
    void SetFlash(bool on) const;
    void EndFx();
    engine::RoutineHandle endFxSequence;
};

}  // namespace Orvane
