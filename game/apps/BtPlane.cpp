/*
 * Stops the runner's own drive and flies it by two pushes: lift at once, thrust at 0.75 s, own
 * speed back at 1.5 s. The delayed steps fetch the runner or its body again and do nothing if it
 * is null.
 */
#include "game/apps/BtPlane.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/tween/Tween.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void BtPlane::Action() {
    BtApp::Action();
    Character* ch = runner();
    if (!ch) return;
    ch->runSpeed = 0;  // the thrust below carries it instead
    engine::Tween::Rotate(ch->transform(), engine::Vec3{90, 0, 0}, 0.75f);
    // Starts at 1.0 s and takes 0.5 s, so the runner is level again just as kFlightTime ends.
    engine::Tween::Rotate(ch->transform(), engine::Vec3{0, 0, 0}, 0.5f).SetDelay(1.0f);
    engine::Rigidbody* body = ch->rb();
    if (body) body->setVelocity(engine::Vec3::Zero());
    PlayEffect("Woosh2", 1);
    if (body) body->AddForce({0, kLiftForce, 0});

    InvokeCallback(0.25f, [this] { SetSpeedLines(true); });
    InvokeCallback(kThrustAt, [this] {
        if (engine::Rigidbody* b = runnerBody()) b->AddForce({0, 0, kThrustForce});
    });
    InvokeCallback(0.5f, [this] { PlayEffect("Plane", 1); });
    InvokeCallback(kFlightTime, [this] {
        if (Character* c = runner()) c->NormalSpeed();
    });
    InvokeCallback(kFlightTime, [this] { SetSpeedLines(false); });
}

}  // namespace Orvane
