/*
 * Measures the straight-line gap between the runner's bounds and the solid parts of nearby
 * obstacles on each call, keeps the smallest one per obstacle, and traces it once the runner is
 * fully beyond. The record is keyed by obstacle handle and starts afresh when the map changes;
 * calls made while no game is playing leave it untouched.
 */
#include "game/autoplay/CloseCalls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/CapsuleCollider.hpp"
#include "engine/scene/Scene.hpp"
#include "game/autoplay/SceneView.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace Orvane::Autoplay {

namespace {

float AxisGap(float aLo, float aHi, float bLo, float bHi) { return std::max({0.0f, bLo - aHi, aLo - bHi}); }

float BoxGap(const Box& a, const Box& b) {
    float dx = AxisGap(a.xLo, a.xHi, b.xLo, b.xHi), dy = AxisGap(a.yLo, a.yHi, b.yLo, b.yHi),
          dz = AxisGap(a.zLo, a.zHi, b.zLo, b.zHi);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void CloseCalls::AfterFrame(engine::Scene& scene) {
    Game* game = static_cast<Game*>(engine::HandleTable::Resolve(game_));
    if (!game && (game = scene.FindComponent<Game>())) game_ = game->handle();
    Map* map = game ? game->map() : nullptr;
    Player* player = game ? game->player() : nullptr;
    if (!map || !player || !player->character || game->state() != Game::States::Playing) return;
    if (map->handle().Key() != mapKey_) {
        mapKey_ = map->handle().Key();
        watched_.clear();
    }
    engine::CapsuleCollider* col = player->character->col();
    if (!col) return;
    Box runner = BoxOf(col->bounds());
    float z = player->character->transform()->position().z;
    for (auto& o : map->obstacles) {
        if (!o || !o->activeInHierarchy() || o->destroying()) continue;
        float oz = o->transform()->position().z;
        // A coarse cut by position, twice kWatch each way, so parts reaching up to 4 m from the
        // obstacle's origin still get measured.
        if (oz < z - 2 * kWatch || oz > z + 2 * kWatch) continue;
        Watch& w = watched_[o->handle().Key()];
        if (w.reported) continue;
        // Stays at -1e9 when no solid part is enabled this frame, which keeps such an obstacle
        // from counting as passed.
        float farZ = -1e9f;
        for (auto* c : o->GetComponentsInChildren<engine::Collider>()) {
            if (!c->enabled() || c->isTrigger() || c->gameObject()->layer != engine::Layers::Obstacle) continue;
            Box b = BoxOf(c->bounds());
            farZ = std::max(farZ, b.zHi);
            if (b.zLo - runner.zHi < kWatch && runner.zLo - b.zHi < kWatch) w.gap = std::min(w.gap, BoxGap(runner, b));
        }
        // Passed means the runner's back is beyond the far face of the last part. A gap still near
        // 1e9 was never measured, so nothing is traced for it.
        if (farZ > -1e9f && runner.zLo > farZ && w.gap < 1e8f) {
            w.reported = true;
            GameTrace::ObstaclePassed(o->name, std::round(w.gap * 1000) / 1000);
        }
    }
}

}  // namespace Orvane::Autoplay
