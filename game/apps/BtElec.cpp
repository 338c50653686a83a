/*
 * Picks one obstacle ahead of the runner, draws a bolt to it, plays the strike and burst effects,
 * and removes it from the map. Action drives the steps in that order and checks the map and the
 * runner first, because ChooseTarget and Bolt use both without a test of their own.
 */
#include "game/core/GameTrace.hpp"
#include "game/apps/BtElec.hpp"

#include "engine/app/Trace.hpp"
#include "game/apps/AttackHelpers.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtElec::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("fxElec", fxElec);
    f("fxBolt", fxBolt);
}

void BtElec::Action() {
    BtApp::Action();
    Map* m = map();
    if (!m || m->obstacles.empty() || !runner()) return;
    _objectToKill = ChooseTarget();
    if (!_objectToKill) return;
    engine::GameObject& target = *_objectToKill;
    // Copied before the removal, as the effects are placed by it.
    const engine::Vec3 at = target.transform()->position();
    Bolt(*m, at);
    AttackHelpers::SpawnOnMap(m, fxElec, at);
    if (auto* o = target.GetComponent<Obstacles>()) AttackHelpers::SpawnOnMap(m, o->fxDestroy, at);  // it bursts
    if (cam()) cam()->CamShakeLight();
    AttackHelpers::RemoveObstacle(m, target, "BtElec");
}

// The link a player sees between the tap and what goes, however far ahead that is.
void BtElec::Bolt(Map& map, const engine::Vec3& to) const {
    const engine::Vec3 lift{0, kBoltHeight, 0};
    const engine::Vec3 from = runner()->transform()->position() + lift, end = to + lift;
    const engine::Vec3 d = end - from;
    const float length = d.Length();
    // The bolt sits at the midpoint and is stretched along z, so its template has to be one unit
    // long and centred. From z 10 to z 30 it stands at 20 with scale 20. Below 0.01 there is no
    // direction to divide out.
    engine::GameObject* bolt = length > 0.01f ? AttackHelpers::SpawnOnMap(&map, fxBolt, (from + end) * 0.5f) : nullptr;
    if (!bolt) return;
    bolt->transform()->setRotation(engine::Quat::LookRotation(d / length));
    bolt->transform()->setLocalScale({1, 1, length});
    GameTrace::Strike("BtElec", from, end, length);
}

engine::GameObject* BtElec::ChooseTarget() const {
    const engine::Vec3 at = runner()->transform()->position();
    engine::GameObject* choice = nullptr;
    float best = kRange;
    for (const auto& entry : map()->obstacles) {
        if (!entry) continue;
        const engine::Vec3 p = entry->transform()->position();
        const float d = engine::Vec3::Distance(at, p);
        // Distance is measured in three axes, but "ahead" on z alone. With obstacles 0.3, 12 and 8
        // ahead, the first is skipped, 12 is taken, then 8 replaces it.
        if (d < best && p.z > at.z + kMinAhead) {
            choice = entry.get();
            best = d;
        }
    }
    return choice;
}

}  // namespace Orvane
