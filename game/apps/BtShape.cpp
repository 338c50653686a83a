#include "game/apps/BtShape.hpp"

#include "engine/time/Random.hpp"
#include "engine/tween/Tween.hpp"
#include "game/runner/Character.hpp"

namespace Orvane {

void BtShape::Action() {
    BtApp::Action();
    PlayEffect("Shape", 1);
    // Drawn one statement at a time: the order x, y, z is part of a seeded run.
    const float x = engine::Random::Range(kMinScale, kMaxScale);
    const float y = engine::Random::Range(kMinScale, kMaxScale);
    const float z = engine::Random::Range(kMinScale, kMaxScale);
    Character* ch = runner();
    if (!ch || ch->transform()->childCount() == 0) return;
    // The body (first child) carries the model and the collider, so both take the shape.
    engine::Tween::Scale(ch->transform()->GetChild(0), engine::Vec3{x, y, z}, kShapeTime).SetEase(engine::Ease::InOutElastic);
}

}  // namespace Orvane
