/*
 * Chains three equal hops, at 0, 0.75 and 1.5 s, from one tap. Each goes through Jump, which
 * spawns the wave and pushes the body. The later two look the body up again and skip the push if
 * it is gone, though their sound still plays.
 */
#include "game/apps/BtWifi.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtWifi::Reflect(engine::Fields& f) {
    BtApp::Reflect(f);
    f("fxWave", fxWave);
}

void BtWifi::Action() {
    BtApp::Action();
    engine::Rigidbody* body = runnerBody();
    if (!body) return;
    body->useGravity = true;
    Jump(*body);
    PlayEffect("Jump", 1, 1.0f);
    InvokeCallback(kWaveEvery, [this] {
        if (engine::Rigidbody* b = runnerBody()) Jump(*b);
        PlayEffect("Jump", 1, 1.2f);
    });
    InvokeCallback(2 * kWaveEvery, [this] {
        PlayEffect("Jump", 1, 1.4f);
        if (engine::Rigidbody* b = runnerBody()) Jump(*b);
    });
}

void BtWifi::Jump(engine::Rigidbody& rb) {
    // The wave belongs to the map, so rebuilding the map clears it.
    Map* map = game() ? game()->map() : nullptr;
    auto wave = fxWave.get();
    // A missing map or template costs only the visual; the push below still happens.
    if (map && wave && wave->root()) {
        engine::Vec3 at = runner()->transform()->position() + engine::Vec3{0, 0.5f, 0};
        scene()->Instantiate(*wave->root(), map->transform(), at, wave->root()->transform()->rotation());
    }
    // Clearing the velocity first makes each hop equal, whether the runner was rising or falling.
    rb.setVelocity(engine::Vec3::Zero());
    rb.AddForce({0, kWaveUp, kWaveForward});
}

}  // namespace Orvane
