#include "game/helpers/HRunner.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void HRunner::Reflect(engine::Fields& f) {
    HelperBase::Reflect(f);
    f("runSpeed", runSpeed);
    f("maxDestroy", maxDestroy);
    f("destroyEffect", destroyEffect);
}

engine::Rigidbody* HRunner::rb() const { return static_cast<engine::Rigidbody*>(engine::HandleTable::Resolve(rb_)); }

void HRunner::OnCreate() {
    HelperBase::OnCreate();
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) rb_ = body->handle();
    if (Character* ch = runner()) {
        // Behind the runner, mirrored to the other side of the road's centre line.
        engine::Vec3 p = ch->transform()->position() + engine::Vec3{0, 0, -kBehind};
        transform()->setPosition({-p.x, p.y, p.z});
    }
}

void HRunner::Action() {
    HelperBase::Action();
    _runSpeed = runSpeed;
    if (auto* a = gameObject()->GetComponentInChildren<engine::Animator>()) a->SetBool("Run", true);
}

void HRunner::NegativeAction() {
    HelperBase::NegativeAction();
    DestroySelf();
}

void HRunner::FixedUpdate() {
    engine::Rigidbody* body = rb();
    if (!body) return;
    body->MovePosition(body->position() + engine::Vec3{0, 0, 1} * (_runSpeed * engine::Time::fixedDeltaTime));
}

void HRunner::OnContact(const engine::Contact& contact) {
    if (contact.otherCollider) Hit(*contact.otherCollider);
}

// His collider is a trigger in the game's template, so he never pushes the runner or is held up.
void HRunner::OnTriggerEnter(engine::Collider& other) { Hit(other); }

void HRunner::Hit(engine::Collider& other) {
    if (counter >= maxDestroy || gameObject()->destroying()) return;
    engine::GameObject* hit = other.gameObject();
    if (hit->layer != engine::Layers::Obstacle) return;
    Obstacles* obstacle = hit->GetComponent<Obstacles>();
    if (!obstacle)
        if (engine::Rigidbody* body = other.attachedRigidbody()) obstacle = body->gameObject()->GetComponent<Obstacles>();
    if (obstacle && obstacle->gameObject()->destroying()) return;  // a second collider of one he already hit
    if (obstacle) obstacle->DestroyObstacle(helperName());
    counter += 1;  // an obstacle-layer collider that belongs to no obstacle counts all the same
    if (counter >= maxDestroy) Vanish();
}

void HRunner::Vanish() {
    if (auto effect = destroyEffect.get(); effect && effect->root())
        scene()->Instantiate(*effect->root(), nullptr, transform()->position(),
                             effect->root()->transform()->localRotation());
    DestroySelf();
}

}  // namespace Orvane
