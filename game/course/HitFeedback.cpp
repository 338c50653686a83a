/*
 * Plays the feedback for a fatal touch: Play() spawns the burst at the touch point, adds the
 * screen flash unless motion is reduced, fires the haptic and reports the hit to the trace. The
 * parts are independent, so a template that fails to load only drops its own effect.
 */
#include "game/core/GameTrace.hpp"
#include "game/course/HitFeedback.hpp"

#include <memory>
#include <string>

#include "engine/app/Trace.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/OVBehaviour.hpp"
#include "game/services/Motion.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane::HitFeedback {

namespace {

engine::GameObject* Spawn(engine::Scene& scene, const char* path, const engine::Vec3& at) {
    auto tpl = engine::Resources::Load<engine::Template>(path);
    if (!tpl || !tpl->root()) return nullptr;
    return scene.Instantiate(*tpl->root(), nullptr, at, engine::Quat::Identity());
}

void Flash(engine::Scene& scene) {
    engine::GameObject* flash = Spawn(scene, "Effects/HitFlash", {});
    if (!flash) return;
    if (auto* image = flash->GetComponentInChildren<engine::Image>()) {
        image->color.a = kFlashAlpha;
        engine::Tween::To<float>(
            image, [image] { return image->color.a; }, [image](const float& a) { image->color.a = a; }, 0.0f,
            kFlashTime)
            .SetDelay(kFlashHold);
    }
    // The alpha stays at 0.6 for 0.08 s and reaches 0 after another 0.2 s, at 0.28 s. The object
    // goes at 0.3 s, leaving the fade 0.02 s to finish.
    scene.Destroy(flash, kFlashHold + kFlashTime + 0.02f);
}

}  // namespace

void Play(OVBehaviour& by, std::string_view obstacle, const engine::Vec3& at) {
    engine::Scene& scene = *by.scene();
    Spawn(scene, "Effects/Hit", at);
    bool flash = !Motion::Reduced(by);
    if (flash) Flash(scene);
    if (OVManager* ov = by.ovManager(); ov && ov->vibrationManager()) ov->vibrationManager()->HeavyImpact();
    // The trace gets the visible flash time, 0.28 s, or 0 when motion is reduced.
    GameTrace::Hit(obstacle, at, "Effects/Hit", flash ? kFlashHold + kFlashTime : 0.0f);
}

}  // namespace Orvane::HitFeedback
