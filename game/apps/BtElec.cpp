/*
 * A tap picks one obstacle from the map's list, plays the shock effect on it, shakes the camera
 * and removes it. ChooseTarget relies on Action having checked that map and runner exist.
 */
#include "game/apps/BtElec.hpp"

#include "game/apps/AttackHelpers.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtElec::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("fxElec", fxElec);
}

void BtElec::Action() {
    BtApp::Action();
    Map* m = map();
    if (!m || m->obstacles.empty() || !runner()) return;
    _objectToKill = ChooseTarget();
    if (!_objectToKill) return;
    engine::GameObject& target = *_objectToKill;
    // The effect needs the target's position, so it is placed before the obstacle is removed.
    AttackHelpers::SpawnOnMap(m, fxElec, target.transform()->position());
    if (cam()) cam()->CamShakeLight();
    AttackHelpers::RemoveObstacle(m, target, "BtElec");
}

engine::GameObject* BtElec::ChooseTarget() const {
    const engine::Vec3 at = runner()->transform()->position();
    engine::GameObject* choice = nullptr;
    float best = kRange;
    for (const auto& entry : map()->obstacles) {
        if (!entry) continue;
        const engine::Vec3 p = entry->transform()->position();
        const float d = engine::Vec3::Distance(at, p);
        // `best` starts at the range, so a distance of exactly 100 is out. The distance uses all
        // three axes, but "ahead" only z: with the runner at z 10, an obstacle must lie beyond
        // 10.5.
        if (d < best && p.z > at.z + kMinAhead) {
            choice = entry.get();
            best = d;
        }
    }
    return choice;
}

}  // namespace Orvane
