/*
 * A tap copies the fireball template one unit above the runner, pushes it with a fixed force and
 * schedules its end. The copy hangs under the map, not the runner, so it flies on its own.
 */
#include "game/apps/BtFire.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtFire::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("fireBall", fireBall);
}

void BtFire::Action() {
    BtApp::Action();
    PlayEffect("Fire", 1, engine::Random::Range(0.8f, 1.0f));
    Character* ch = runner();
    Map* map = game() ? game()->map() : nullptr;
    auto ball = fireBall.get();
    if (!ch || !map || !ball || !ball->root()) return;
    engine::GameObject* copy = scene()->Instantiate(*ball->root(), map->transform(),
                                                    ch->transform()->position() + engine::Vec3{0, 1, 0},
                                                    ch->transform()->rotation());
    if (auto* rb = copy->GetComponent<engine::Rigidbody>()) rb->AddForce(kThrow);
    // The delayed steps hold a reference rather than the raw pointer, because the ball may be
    // destroyed before they run. It is tested after 4 s and again when the shrinking ends, 4.5 s
    // after the throw.
    engine::Ref<engine::GameObject> thrown(copy);
    InvokeCallback(kLifetime, [thrown] {
        if (!thrown) return;
        engine::Tween::Scale(thrown->transform(), 0.1f, kShrinkTime).OnComplete([thrown] {
            if (thrown) thrown->scene()->Destroy(thrown.get());
        });
    });
}

}  // namespace Orvane
