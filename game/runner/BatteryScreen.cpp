/*
 * Shows a charge fraction as a bar whose length and colour both move to their new values within
 * one frame. Fill is meant to be called again as the charge changes, and it also decides whether
 * the blink routine runs, from the charge and the state of blinkSequence. Blinking toggles the
 * same enabled flag that Off and OnEnable set, so a running blink has to be stopped before the
 * bar's visibility is settled.
 */
#include "game/runner/BatteryScreen.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

void BatteryScreen::Reflect(engine::Fields& f) {
    f("batteryBg", batteryBg);
    f("batteryFill", batteryFill);
    f("gradient", gradient);
    f("blinkTimeOn", blinkTimeOn);
    f("blinkTimeOff", blinkTimeOff);
}

void BatteryScreen::OnEnable() { SetBarVisible(true); }

engine::Color BatteryScreen::Evaluate(float t) const {
    if (gradient.empty()) return engine::Color::White();
    if (t <= gradient.front().time) return gradient.front().color;
    // The first key at or after t ends the segment, so t lies past the key before it. With keys at
    // 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way between their colours.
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

bool BatteryScreen::barVisible() const { return batteryFill && batteryFill->enabled(); }

void BatteryScreen::SetBarVisible(bool visible) {
    if (batteryFill) batteryFill->setEnabled(visible);
}

void BatteryScreen::Fill(float t) {
    if (!batteryFill) return;
    engine::Image* bar = batteryFill.get();
    const float frame = engine::Time::deltaTime;
    // The bar follows the charge smoothly from frame to frame.
    engine::Sequence::Create(bar)
        .Append(engine::Tween::To<float>(
            bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->setFillAmount(v); }, t, frame))
        .Join(engine::Tween::To<engine::Color>(
            bar, [bar] { return bar->color; }, [bar](engine::Color c) { bar->color = c; }, Evaluate(t), frame));
    // Starting only when no blink runs keeps repeated low charges from restarting the wait and
    // stacking routines.
    if (t <= kLowCharge && !blinking()) {
        blinkSequence = StartRoutine(Blink(true));
    } else if (t > kLowCharge && blinking()) {
        // The blink may be in its hidden phase when the charge recovers.
        SetBarVisible(true);
        StopRoutine(blinkSequence);
        blinkSequence = {};
    }
}

engine::Routine BatteryScreen::Blink(bool recursive) {
    do {
        co_await engine::Seconds(barVisible() ? blinkTimeOn : blinkTimeOff);
        SetBarVisible(!barVisible());
    } while (recursive);
}

void BatteryScreen::Off() {
    // Stopped first, or the next toggle would show the bar again.
    StopRoutine(blinkSequence);
    blinkSequence = {};
    SetBarVisible(false);
}

void BatteryScreen::Bounce() {
    if (!batteryBg) return;
    engine::Transform* bg = batteryBg.get();
    engine::Tween::KillTweensOf(bg, true);  // a running punch settles first
    engine::Tween::PunchScale(bg, Motion::Punch(*this, {0.2f, 0.2f, 0.2f}), 0.1f, 0, 1).OnComplete([bg] {
        bg->setLocalScale(engine::Vec3::One());
    });
}

}  // namespace Orvane
