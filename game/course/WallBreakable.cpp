#include "game/course/WallBreakable.hpp"

#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void WallBreakable::Reflect(engine::Fields& f) {
    Obstacles::Reflect(f);
    f("model", model);
    f("fractures", fractures);
}

void WallBreakable::DestroyObstacle(std::string_view by) {
    if (gameObject()->destroying()) return;
    if (model) model->SetActive(false);
    if (fractures) {
        Map* map = game() ? game()->map() : nullptr;
        // The pieces outlive the wall: they go under the map, where they were.
        fractures->transform()->SetParent(map ? map->transform() : nullptr, true);
        fractures->SetActive(true);
    }
    if (ovManager() && ovManager()->soundManager())
        ovManager()->soundManager()->PlayEffect("BreakableWall", 1.0f, 0.8f, "", 0.03f);
    if (fractures) {
        // Pre-cut pieces share the intact wall's origin (the fractures' pivot): each is pushed
        // away from it, so the wall bursts outwards instead of every piece going straight up.
        const engine::Vec3 origin = fractures->transform()->position();
        for (auto* piece : fractures->GetComponentsInChildren<engine::Rigidbody>()) Burst(*piece, origin);
    }
    Obstacles::DestroyObstacle(by);
}

void WallBreakable::Burst(engine::Rigidbody& piece, const engine::Vec3& origin) {
    piece.AddExplosionForce(kExplosionStrength, origin, kExplosionRadius);
    engine::Ref<engine::GameObject> pieceObject(piece.gameObject());
    engine::Tween::Scale(piece.transform(), engine::Vec3{0.1f, 0.1f, 0.1f}, kShrinkTime).OnComplete([pieceObject] {
        if (pieceObject) pieceObject->scene()->Destroy(pieceObject.get());
    });
}

}  // namespace Orvane
