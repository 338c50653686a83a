// HThief: a caller who should not be let in. He waits past the right edge of the screen; on
// Action() he leans in, then runs across the bottom of the screen in front of the phone and takes
// the newest app with him: it spins three times, shrinks away and is gone.
#pragma once

#include "engine/tween/Tween.hpp"
#include "game/helpers/HelperBase.hpp"

namespace engine {
class Animator;
}

namespace Orvane {

class HThief : public HelperBase {
public:
    static constexpr float kTiltAngle = 35;
    static constexpr float kTiltTime = 1;
    static constexpr float kRunTime = 1.25f;
    static constexpr float kStealDelay = 0.3f;
    static constexpr float kSpinTime = 0.3f;
    static constexpr float kShrinkTime = 0.75f;
    static constexpr float kDistance = 2.5f;

    void Action() override;
    void NegativeAction() override;
    // Takes the newest app off the phone (none: nothing happens); the app's own sequence removes
    // it, so it goes even if the thief is gone first.
    void Steal();

    void OnCreate() override;

private:
    void Run();
    engine::Vec3 GroundAt(float vx, float vy) const;
    engine::Animator* animator() const;
    engine::Handle animator_;
};

}  // namespace Orvane
