#include "game/screens/Nuke.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void Nuke::Reflect(engine::Fields& f) {
    f("TimeToFall", TimeToFall);
    f("AreaOfEffect", AreaOfEffect);
    f("_vfxExplosionNuke", _vfxExplosionNuke);
    f("_nuke", _nuke);
    f("_nukeMesh", _nukeMesh);
    f("_vfxExplose", _vfxExplose);
}

void Nuke::Start() {
    if (!_nuke) {
        Impact();
        return;
    }
    // Falling, it speeds up; tied to the nuke, so a nuke gone before it lands never bursts.
    engine::Tween::LocalMove(_nuke->transform(), engine::Vec3::Zero(), TimeToFall)
        .SetEase(engine::Ease::InQuad)
        .SetLink(this)
        .OnComplete([this] { Impact(); });
}

void Nuke::Impact() {
    exploded_ = true;
    if (_nukeMesh) _nukeMesh->SetActive(false);
    if (_vfxExplosionNuke) _vfxExplosionNuke->SetActive(true);
    if (ovManager() && ovManager()->soundManager()) ovManager()->soundManager()->PlayEffect("Nuke", 1.0f);
    GameTrace::Nuke("impact", "");
    // Held by handle: destroying one obstacle must not leave the others' pointers dangling.
    std::vector<engine::Ref<engine::Collider>> hits;
    for (engine::Collider* c :
         engine::PhysicsWorld::Of(*scene()).OverlapSphere(transform()->position(), AreaOfEffect, engine::Layers::Everything, true))
        hits.emplace_back(c);
    for (auto& hit : hits)
        if (hit) Explode(*hit);
}

// Once per collider: an obstacle hit on two colliders gets two explosions, and is destroyed once.
void Nuke::Explode(const engine::Collider& hit) {
    Obstacles* obstacle = hit.gameObject()->GetComponentInParent<Obstacles>(true);
    if (!obstacle) return;
    obstacle->DestroyObstacle("nuke");
    Map* map = game() ? game()->map() : nullptr;
    auto fx = _vfxExplose.get();
    if (!map || !fx || !fx->root()) return;
    engine::GameObject* copy = scene()->Instantiate(*fx->root(), map->transform(), hit.transform()->position(),
                                                    fx->root()->transform()->rotation());
    scene()->Destroy(copy, kExplosionLifetime);
}

}  // namespace Orvane
