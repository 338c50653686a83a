/*
 * Draws a charge level as a bar whose length and colour follow t, and makes the bar blink while
 * the charge is low. Fill is the way in: it aims both tweens at t, then starts or stops the Blink
 * routine. The handle blinkSequence is the shared state that tells whether a blink is under way,
 * so whoever stops the routine clears it too.
 */
#include "game/apps/BatteryScreen.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"

namespace Orvane {

void BatteryScreen::Reflect(engine::Fields& f) {
    f("batteryBg", batteryBg);
    f("batteryFill", batteryFill);
    f("gradient", gradient);
    f("blinkTimeOn", blinkTimeOn);
    f("blinkTimeOff", blinkTimeOff);
}

// The keys must be sorted by time; outside their range the end colours hold. With keys at 0.2 and
// 0.6, t = 0.3 gives (0.3 - 0.2) / 0.4 = 0.25, a quarter of the way to the second colour.
engine::Color BatteryScreen::Evaluate(float t) const {
    if (gradient.empty()) return engine::Color::White();
    if (t <= gradient.front().time) return gradient.front().color;
    for (size_t i = 1; i < gradient.size(); ++i)
        if (t <= gradient[i].time) {
            const ColorKey& a = gradient[i - 1];
            const ColorKey& b = gradient[i];
            float span = b.time - a.time;
            return engine::Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    return gradient.back().color;
}

bool BatteryScreen::blinking() const { return IsRoutineRunning(blinkSequence); }

void BatteryScreen::Fill(float t) {
    if (!batteryFill) return;
    engine::Image* bar = batteryFill.get();
    float frame = engine::Time::deltaTime;
    // The bar follows the charge smoothly from frame to frame.
    engine::Tween::To<float>(
        bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->setFillAmount(v); }, t, frame);
    engine::Tween::To<engine::Color>(
        bar, [bar] { return bar->color; }, [bar](engine::Color c) { bar->color = c; }, Evaluate(t), frame);
    // The blinking() test keeps a second routine from starting while the charge stays low.
    if (t <= 0.333f && !blinking()) {
        blinkSequence = StartRoutine(Blink());
    } else if (t > 0.333f && blinking()) {
        // The routine may be stopped in its dark half, so the bar is switched on here.
        bar->setEnabled(true);
        StopRoutine(blinkSequence);
        blinkSequence = {};
    }
}

engine::Routine BatteryScreen::Blink() {
    for (;;) {
        if (batteryFill) batteryFill->setEnabled(true);
        co_await engine::Seconds(blinkTimeOn);
        if (batteryFill) batteryFill->setEnabled(false);
        co_await engine::Seconds(blinkTimeOff);
    }
}

void BatteryScreen::Off() {
    StopRoutine(blinkSequence);
    blinkSequence = {};
    if (batteryFill) batteryFill->setEnabled(false);
}

void BatteryScreen::Bounce() {
    if (!batteryBg) return;
    engine::Tween::KillTweensOf(batteryBg.get(), true);
    engine::Tween::PunchScale(batteryBg.get(), {0.2f, 0.2f, 0.2f}, 0.25f);
}

}  // namespace Orvane
