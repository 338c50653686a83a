#include "game/apps/Battery.hpp"

#include "game/core/GameTrace.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/GameTrace.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

namespace Orvane {

void Battery::Reflect(engine::Fields& f) {
    f("timerBonus", timerBonus);
    f("vfx", vfx);
    f("direction", direction);
    f("force", force);
}

bool Battery::IsRunner(const engine::Collider& other) {
    if (other.gameObject()->CompareTag("Player")) return true;
    engine::Rigidbody* body = other.attachedRigidbody();
    return body && body->gameObject()->CompareTag("Player");
}

void Battery::OnTriggerStay(engine::Collider& other) {
    if (!IsRunner(other)) return;
    Player* p = player();
    if (!p || p->isBoosted) return;
    p->isBoosted = true;
    p->timer += timerBonus;
    if (p->batteryScreen) p->batteryScreen->Bounce();
    if (p->timer > p->maxTime) p->timer = p->maxTime;
    GameTrace::BatteryPickup(p->timer);
    SpawnVfx();
    if (OVManager* ov = ovManager()) {
        if (ov->soundManager()) ov->soundManager()->PlayEffect("Woosh", 1, engine::Random::Range(0.9f, 1.1f), "", 0.03f);
        if (ov->vibrationManager()) ov->vibrationManager()->LightImpact();
    }
    if (engine::Rigidbody* body = p->character ? p->character->rb() : nullptr) Push(*body);
    WidenView();
}

void Battery::OnTriggerExit(engine::Collider& other) {
    if (!IsRunner(other)) return;
    if (Player* p = player()) p->isBoosted = false;
}

// The push replaces the runner's motion with one along `direction`, but never slower than it was
// already going that way: a pickup touched while the phone slides never shortens the slide.
void Battery::Push(engine::Rigidbody& body) const {
    engine::Vec3 dir = direction.Normalized();
    float along = engine::Vec3::Dot(body.velocity(), dir);
    float mass = body.mass > 0 ? body.mass : 1;
    body.setVelocity(engine::Vec3::Zero());
    body.AddForce(dir * std::max(force, along * mass), engine::ForceMode::Impulse);
}

void Battery::SpawnVfx() {
    auto effect = vfx.get();
    if (!effect || !effect->root()) return;
    engine::GameObject* copy = scene()->Instantiate(*effect->root(), nullptr, transform()->position(),
                                                    effect->root()->transform()->rotation());
    // It has no parent to go with, so it goes after its burst.
    scene()->Destroy(copy, kVfxLifetime);
}

void Battery::WidenView() {
    engine::Camera* lens = cam() && cam()->ovCamera ? cam()->ovCamera.get() : nullptr;
    if (!lens) return;
    // A pickup during a running widening cuts it off and widens from where the view stands.
    engine::Tween::KillTweensOf(lens, false);
    engine::Ref<engine::Camera> ref(lens);
    auto fov = [](engine::Camera* c, float end, float duration) {
        return engine::Tween::To<float>(
            c, [c] { return c->fieldOfView; }, [c](float v) { c->fieldOfView = v; }, end, duration);
    };
    fov(lens, kWideFov, 0.5f).SetEase(engine::Ease::OutExpo).OnComplete([ref, fov] {
        if (ref) fov(ref.get(), kNormalFov, 0.5f);
    });
}

}  // namespace Orvane
