// BatteryScreen: the battery gauge on the phone. A filled bar coloured by the charge, blinking when
// low, bouncing when a pickup is taken, switched off when empty.
#pragma once

#include "engine/math/Vec.hpp"
#include "engine/routine/Routine.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Orvane {

// Colour as a function of a fraction: keys sorted by time, linear between them.
struct ColorKey {
    float time = 0;
    engine::Color color;
    void Reflect(engine::Fields& f) {
        f("time", time);
        f("color", color);
    }
};

class BatteryScreen : public OVBehaviour {
public:
    engine::Ref<engine::Transform> batteryBg;
    engine::Ref<engine::Image> batteryFill;
    std::vector<ColorKey> gradient;
    float blinkTimeOn = 0.25f;
    float blinkTimeOff = 0.15f;

    static constexpr float kLowCharge = 0.333f;  // at or below it the bar blinks

    // Shows the charge fraction t (0 empty, 1 full), following it over one frame.
    void Fill(float t);
    // Stops blinking and hides the bar.
    void Off();
    // A short punch of the outline.
    void Bounce();
    engine::Color Evaluate(float t) const;
    bool blinking() const;
    bool barVisible() const;

    void Reflect(engine::Fields& f) override;
    void OnEnable() override;

private:
    // Visible for blinkTimeOn, hidden for blinkTimeOff, from whichever the bar shows now; again
    // and again while `recursive`.
    engine::Routine Blink(bool recursive);
    void SetBarVisible(bool visible);
    engine::RoutineHandle blinkSequence;
};

}  // namespace Orvane
