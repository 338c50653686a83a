/*
 * Drives the runner's rigidbody from three inputs others may write: runSpeed, destination.x and
 * Freeze. Each physics step measures how the body really moved, then, if running, picks a forward
 * step, shortens it before obstacles, closes part of the sideways gap and turns the model by the
 * measured sideways speed. Freeze hands the body over to plain physics, as the end of the finish
 * run does. LateUpdate passes the resulting state to the animator.
 */
#include "game/runner/Character.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.hpp"
#include "engine/math/MathUtil.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/time/Time.hpp"
#include "game/core/Game.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

engine::Animator* Character::animator() const { return Slot<engine::Animator>(animator_); }
engine::Rigidbody* Character::rb() const { return Slot<engine::Rigidbody>(rb_); }
engine::CapsuleCollider* Character::col() const { return Slot<engine::CapsuleCollider>(col_); }

void Character::Reflect(engine::Fields& f) {
    f("fxPhoto", fxPhoto);
    f("fxRainbowTrails", fxRainbowTrails);
    f("fxStarsTrails", fxStarsTrails);
    f("PhoneTop", PhoneTop);
    f("runSpeed", runSpeed);
}

void Character::OnCreate() {
    OVBehaviour::OnCreate();
    if (fxRainbowTrails) fxRainbowTrails->SetActive(false);
    if (auto* a = gameObject()->GetComponent<engine::Animator>()) animator_ = a->handle();
    if (auto* r = gameObject()->GetComponent<engine::Rigidbody>()) rb_ = r->handle();
    // The scaled value becomes the base that NormalSpeed returns to: the default 25 gives 31.25.
    // Later changes to runSpeed leave speedBase alone.
    runSpeed *= 1.25f;
    speedBase = runSpeed;
    // The collider is looked up on the first child, not on this object.
    if (transform()->childCount() > 0)
        if (auto* c = transform()->GetChild(0)->gameObject()->GetComponent<engine::CapsuleCollider>()) col_ = c->handle();
}

void Character::Start() { playerState = PlayerState::Idle; }

void Character::ChangePlayerState(PlayerState newState) {
    if (newState == PlayerState::Run) {
        playerState = PlayerState::Run;
    } else if (newState == PlayerState::Idle) {
        // The speed is lost here; NormalSpeed brings it back from speedBase.
        runSpeed = 0;
        playerState = PlayerState::Idle;
    }
}

void Character::NormalSpeed() {
    // Outside Playing the call changes nothing, so a stopped runner stays stopped.
    if (!game() || game()->state() != Game::States::Playing) return;
    runSpeed = speedBase;
    if (animator()) animator()->speed = 1;
}

void Character::FixedUpdate() {
    engine::Rigidbody* body = rb();
    if (!body) return;
    const float dt = engine::Time::fixedDeltaTime;
    const bool playing = game() && game()->state() == Game::States::Playing;
    if (engine::Vec3 v = body->velocity(); body->position().y > kFlightCeiling && v.y > 0) body->setVelocity({v.x, 0, v.z});
    if (!Freeze) {
        // Measured from positions, so a blocked body counts as slow whatever runSpeed says. While
        // frozen the last value is kept, and Player::End uses its direction for the slide.
        trackedVelocity = (body->position() - lastPos) / dt;
        lastPos = body->position();
    }
    if (playerState == PlayerState::Idle && !Freeze && playing) playerState = PlayerState::Run;
    if (playerState != PlayerState::Run || Freeze) return;

    engine::Vec3 pos = body->position();
    engine::Vec3 target = pos + engine::Vec3::Forward() * ForwardStep(runSpeed * dt);
    float velocity = 0;  // not carried between steps: every step closes the same share of the gap
    target.x = engine::math::SmoothDamp(pos.x, destination.x, velocity, 0.06f, dt);
    body->MovePosition(target);
    if (playing) {
        // A pure yaw, recomputed from zero each step: no sideways motion faces straight ahead.
        float yaw = trackedVelocity.x * ScreenScaleW() * 200.0f * dt;
        transform()->setLocalEulerAngles({0, Player::ClampAngle(yaw, -40, 40), 0});
    }
    // Knocks from contacts must not leave the body spinning, since the yaw is set directly.
    body->setAngularVelocity(engine::Vec3::Zero());
}

float Character::ForwardStep(float step) const {
    engine::CapsuleCollider* c = col();
    // With a physics step of 0.02 s, a speed of 31.25 moves 0.625 m and skips the rays, while 50
    // moves 1 m and is checked.
    if (step <= kSafeStep || !c || !scene()) return step;
    auto& world = engine::PhysicsWorld::Of(*scene());
    if (world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle)) return step;  // a ghost
    constexpr float kInto = 0.05f;  // how far into the obstacle the step ends: a touch
    const engine::Vec3 lo = c->bounds().min(), hi = c->bounds().max();
    const float half = (hi.z - lo.z) * 0.5f;
    float allowed = step;
    // Rays from the body's middle, over its front: both sides and the middle, low, halfway and high.
    for (float fx : {0.1f, 0.5f, 0.9f})
        for (float fy : {0.1f, 0.5f, 0.9f}) {
            engine::Vec3 from{lo.x + (hi.x - lo.x) * fx, lo.y + (hi.y - lo.y) * fy, lo.z + half};
            engine::RaycastHit hit;
            // The ray starts at the body's middle, so half its depth is added to the reach and
            // taken off the hit. With half = 0.2 and a hit at 0.7, the step is cut to 0.55. A hit
            // nearer than half - kInto gives 0, never a step back, and the nearest of the nine
            // rays decides.
            if (world.Raycast(from, engine::Vec3::Forward(), step + half, engine::Layers::Mask(engine::Layers::Obstacle), &hit))
                allowed = std::min(allowed, std::max(0.0f, hit.distance - half + kInto));
        }
    return allowed;
}

void Character::LateUpdate() {
    if (engine::Animator* a = animator()) a->SetBool("Run", playerState == PlayerState::Run);
}

}  // namespace Orvane
