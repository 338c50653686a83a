/*
 * After the throw, FixedUpdate only adds the extra downward pull, and OnContact handles the one
 * hit that ends the ball. The effect is placed before the obstacle is destroyed, while its
 * position can still be read.
 */
#include "game/apps/FireBall.hpp"

#include "engine/physics/Contact.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/apps/AttackHelpers.hpp"
#include "game/core/Game.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Cam.hpp"

namespace Orvane {

void FireBall::Reflect(engine::Fields& f) {
    f("fxExplose", fxExplose);
    f("extraGravity", extraGravity);
}

void FireBall::OnCreate() {
    OVBehaviour::OnCreate();
    engine::PhysicsWorld::Of(*scene()).IgnoreLayerCollision(kLayer, engine::Layers::Player, true);
}

void FireBall::FixedUpdate() {
    // Acceleration mode makes the pull independent of the ball's mass.
    if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>(); rb && extraGravity > 0)
        rb->AddForce({0, -extraGravity, 0}, engine::ForceMode::Acceleration);
}

void FireBall::OnContact(const engine::Contact& contact) {
    engine::GameObject* hit = AttackHelpers::HitObject(contact);
    auto* obstacle = hit ? hit->GetComponent<Obstacles>() : nullptr;
    // These checks keep one ball from taking two obstacles, and two balls from taking the same
    // one.
    if (!obstacle || gameObject()->destroying() || hit->destroying()) return;
    Map* map = game() ? game()->map() : nullptr;
    AttackHelpers::SpawnOnMap(map, fxExplose, obstacle->transform()->position());
    if (cam()) cam()->CamShake(0.3f, 0.3f);
    obstacle->DestroyObstacle("BtFire");  // takes it off the map's list as well
    scene()->Destroy(gameObject());
}

}  // namespace Orvane
