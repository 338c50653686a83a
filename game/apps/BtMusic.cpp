/*
 * Turns the runner into a flying, invincible one for a while: a lift at once, a forward thrust a
 * little later, then timed callbacks that undo the changes. Action sets the state and schedules
 * its own clean-up, so whatever is switched on here needs a matching callback below.
 */
#include "game/apps/BtMusic.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/time/Random.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtMusic::Action() {
    BtApp::Action();
    PlayEffect("UIPop", 1, engine::Random::Range(0.8f, 1.0f));
    Character* ch = runner();
    if (!ch) return;
    ch->invincible = true;
    ch->runSpeed = 0;  // the thrust below carries it instead
    SetRainbow(true);
    PlayEffect("Woosh2", 1);
    if (engine::Rigidbody* body = ch->rb()) {
        // Clears any fall or run speed, so the lift starts from rest.
        body->setVelocity(engine::Vec3::Zero());
        body->AddForce({0, kLiftForce, 0});
    }

    InvokeCallback(0.25f, [this] { SetSpeedLines(true); });
    InvokeCallback(kThrustAt, [this] {
        // The body is looked up anew when the timer fires, as the runner may be gone by then.
        if (engine::Rigidbody* b = runnerBody()) b->AddForce({0, 0, kThrustForce});
    });
    InvokeCallback(0.5f, [this] { PlayEffect("Plane", 1); });
    InvokeCallback(kFlightTime, [this] { BackToNormalSpeed(); });
    InvokeCallback(kFlightTime, [this] { SetSpeedLines(false); });
    InvokeCallback(kFlightTime, [this] { SetRainbow(false); });
    // Invincibility has its own timer, apart from the end of the flight.
    InvokeCallback(kInvincibleTime, [this] {
        if (Character* c = runner()) c->invincible = false;
    });
}

void BtMusic::SetRainbow(bool on) const {
    Character* c = runner();
    if (c && c->fxRainbowTrails) c->fxRainbowTrails->SetActive(on);
}

}  // namespace Orvane
