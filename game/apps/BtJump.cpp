/*
 * Stops the runner's body, then pushes it straight up.
 */
#include "game/apps/BtJump.hpp"

#include "engine/physics/Rigidbody.hpp"

namespace Orvane {

void BtJump::Action() {
    BtApp::Action();
    engine::Rigidbody* body = runnerBody();
    if (!body) return;
    // Cancels any fall or rise first, so jumps start alike: falling at 4 m/s would otherwise leave
    // only 2 of the 6.
    body->setVelocity(engine::Vec3::Zero());
    PlayEffect("Jump", 1);
    body->AddForce({0, kJumpForce, 0});
}

}  // namespace Orvane
