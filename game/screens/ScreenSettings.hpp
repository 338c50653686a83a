// ScreenSettings: the phone's own tuning screen, opened by the settings app during a run. Its four
// buttons make the runner's model bigger or smaller and the run faster or slower (the camera's
// view widening with the speed), each at most three steps either way from full size and normal
// speed; a new map or a retry undoes the steps and the counters start again with it.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class ScreenSettings : public OVBehaviour {
public:
    engine::Ref<engine::Button> bBack;
    engine::Ref<engine::Button> bSizePlus, bSizeMinus;
    engine::Ref<engine::Button> bSpeedPlus, bSpeedMinus;

    static constexpr int kMaxSteps = 3;
    static constexpr float kSizeStep = 0.1f;    // on every axis of the model's local scale
    static constexpr float kSpeedStep = 1;      // run speed, units a second
    static constexpr float kViewStep = 2;       // field of view, degrees

    // Net steps taken (for the trace and tests): -3 to 3 each.
    int sizeSteps() const { return size; }
    int speedSteps() const { return speed; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateButtons();
    void StepSize(int by);
    void StepSpeed(int by);
    int size = 0;
    int speed = 0;
};

}  // namespace Orvane
