/*
 * Drives one follower from its first choice of target to its own destruction. Start and Update
 * both go through ChooseTarget, which either leaves a target with a mark on it or blows the
 * follower up. The mark sits on the obstacle, where other followers see it and pass that obstacle
 * over; OnContact gives it back when a different obstacle is hit.
 */
#include "game/apps/CharaDiscord.hpp"

#include <limits>

#include "engine/physics/Contact.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/apps/AttackHelpers.hpp"
#include "game/apps/FireBall.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void CharaDiscord::Reflect(engine::Fields& f) {
    f("fxExplose", fxExplose);
    f("speed", speed);
}

void CharaDiscord::OnCreate() {
    OVBehaviour::OnCreate();
    // Followers meet obstacles only: not the runner they leave, the road, each other or a fireball.
    auto& world = engine::PhysicsWorld::Of(*scene());
    for (int layer : {engine::Layers::Player, engine::Layers::Ground, engine::Layers::Default, kLayer, FireBall::kLayer})
        world.IgnoreLayerCollision(kLayer, layer, true);
}

void CharaDiscord::Start() { ChooseTarget(); }

void CharaDiscord::Update() {
    if (gameObject()->destroying()) return;
    transform()->setPosition(transform()->position() + transform()->forward() * speed * engine::Time::deltaTime);
    // Stops the body from adding motion of its own to the step just made by the transform.
    if (auto* rb = gameObject()->GetComponent<engine::Rigidbody>()) rb->setVelocity(engine::Vec3::Zero());
    // _selected tells a target that has gone from one never chosen, so the search runs once per
    // loss.
    if (!_target && _selected) {
        _selected = false;
        ChooseTarget();
    }
}

void CharaDiscord::ChooseTarget() {
    Map* map = game() ? game()->map() : nullptr;
    if (map && !map->obstacles.empty()) {
        const Character* runner = player() ? player()->character.get() : nullptr;
        // Without a runner, every obstacle counts as ahead.
        const float runnerZ = runner ? runner->transform()->position().z : -std::numeric_limits<float>::infinity();
        const engine::Vec3 from = transform()->position();
        float best = 9999;
        Obstacles* chosen = nullptr;
        for (const auto& entry : map->obstacles) {
            if (!entry || !entry->activeInHierarchy()) continue;
            const engine::Vec3 p = entry->transform()->position();
            const float d = engine::Vec3::Distance(from, p);
            if (d >= best || p.z <= runnerZ) continue;  // the cheap tests first: this runs per follower
            auto* obstacle = entry->GetComponentInChildren<Obstacles>();
            if (obstacle && !obstacle->isTargeted) {
                // Candidates stay unmarked while the scan goes on: at distances 40, 25 and 30 the
                // second replaces the first, the third fails the distance test, and only the one
                // at 25 is marked after the loop.
                _target = entry;
                _selected = true;
                transform()->LookAt(p);
                best = d;
                chosen = obstacle;
            }
        }
        if (chosen) chosen->isTargeted = true;
    }
    if (!_target) Explode(transform()->position());
}

void CharaDiscord::OnContact(const engine::Contact& contact) {
    engine::GameObject* hit = AttackHelpers::HitObject(contact);
    auto* obstacle = hit ? hit->GetComponentInChildren<Obstacles>() : nullptr;
    // Contacts can arrive while a destruction is pending, so both sides are checked; otherwise one
    // follower could take two obstacles.
    if (!obstacle || gameObject()->destroying() || obstacle->gameObject()->destroying()) return;
    if (_target) {
        auto* mine = _target->GetComponentInChildren<Obstacles>();
        // The freed mark lets another follower choose that obstacle.
        if (mine && mine != obstacle) mine->isTargeted = false;
    }
    Map* map = game() ? game()->map() : nullptr;
    AttackHelpers::SpawnOnMap(map, fxExplose, obstacle->transform()->position());
    if (cam()) cam()->CamShake(0.3f, 0.3f);
    AttackHelpers::RemoveObstacle(map, *obstacle->gameObject(), "CharaDiscord");
    scene()->Destroy(gameObject());
}

void CharaDiscord::Explode(const engine::Vec3& at) {
    AttackHelpers::SpawnOnMap(game() ? game()->map() : nullptr, fxExplose, at);
    scene()->Destroy(gameObject());
}

}  // namespace Orvane
