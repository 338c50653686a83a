#include "game/helpers/HPirate.hpp"

#include <algorithm>

#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/Game.hpp"
#include "game/course/Obstacles.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

namespace {
// The ship keeps to this height on the screen; out of view at kOutX, in view at kInX.
constexpr float kOutX = 1.3f, kInX = 0.9f, kSeaY = 0.7f;
// Room past the screen's edge for the ship's near side, nearer the lens than its own point.
constexpr float kOutMargin = 3;
}  // namespace

// Out of view with the whole ship: the model sits to the left of the helper's own point, so that
// point goes as far past the right edge as the ship reaches left of it.
float HPirate::OutX(float distance) const {
    const float root = transform()->position().x;
    float inner = 0;
    for (auto* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
        inner = std::max(inner, root - r->worldBounds().min().x);
    const float width = ViewportPoint(1, kSeaY, distance).x - ViewportPoint(0, kSeaY, distance).x;
    return width > 0 ? std::max(kOutX, 1 + (inner + kOutMargin) / width) : kOutX;
}

void HPirate::Reflect(engine::Fields& f) {
    HelperBase::Reflect(f);
    f("cannonBall", cannonBall);
    f("cannonsHead", cannonsHead);
}

engine::Vec3 HPirate::OnWater(float vx, float distance) const {
    engine::Vec3 p = ViewportPoint(vx, kSeaY, distance);
    return {p.x, 0, p.z};
}

// The ship sails between places on the screen, not on the map: the camera runs on at the runner's
// speed, and a course fixed in the world would leave the ship 30 units nearer, at the screen's edge.
engine::Tween HPirate::SailTo(float vx, float distance) {
    engine::Vec3 to = OnWater(vx, distance);
    if (engine::Transform* rig = transform()->parent()) to = rig->InverseTransformPoint(to);
    return engine::Tween::LocalMove(transform(), to, kSailTime).SetLink(this);
}

void HPirate::NegativeAction() {
    HelperBase::NegativeAction();
    DestroySelf();
}

void HPirate::Action() {
    HelperBase::Action();
    ParentUnderRig();
    transform()->setPosition(OnWater(kOutX, kFarDistance));
    transform()->setPosition(OnWater(OutX(kFarDistance), kFarDistance));
    auto targets = TargetList();
    SailTo(kInX, kNearDistance)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, targets] {
            shot_ = 0;
            Volley(this, targets, cannonsHead.size(), [this](engine::GameObject& t) { Fire(shot_++, t); })
                .OnComplete([this] {
                    SailTo(OutX(kFarDistance), kFarDistance).OnComplete([this] { DestroySelf(); });
                });
        });
}

// The ball is the game's, not the ship's: it finishes its flight even if the ship is gone.
void HPirate::Fire(size_t cannon, engine::GameObject& target) {
    auto tpl = cannonBall.get();
    if (!tpl || !tpl->root() || cannon >= cannonsHead.size() || !cannonsHead[cannon]) return;
    engine::Transform* parent = game() ? game()->transform() : nullptr;
    engine::GameObject* ball =
        scene()->Instantiate(*tpl->root(), parent, cannonsHead[cannon]->position(), engine::Quat::Identity());
    PlayEffect("Nuke", 0.5f, 0.75f);
    engine::Ref<engine::GameObject> aim(&target), self(ball);
    engine::Ref<OVManager> services(ovManager());
    engine::Ref<engine::Transform> gameRoot(parent);
    engine::Tween::Jump(ball->transform(), target.transform()->position(), kJumpHeight, 1, kFlightTime)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([aim, self, services, gameRoot, by = helperName()] {
            if (!self) return;
            engine::Scene& scene = *self->scene();
            if (self->transform()->childCount() > 0) {
                const engine::GameObject& impact = *self->transform()->GetChild(0)->gameObject();
                engine::GameObject* fx = scene.Instantiate(impact, gameRoot.get(), self->transform()->position(),
                                                           engine::Quat::Identity());
                fx->SetActive(true);
                if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>()) ps->Play();
                scene.Destroy(fx, kImpactLife);
            }
            if (aim && !aim->destroying())
                if (auto* o = aim->GetComponent<Obstacles>()) o->DestroyObstacle(by);
            if (services && services->soundManager()) services->soundManager()->PlayEffect("Nuke", 0.8f, 0.6f, "", 0.03f);
            scene.Destroy(self.get());
        });
}

}  // namespace Orvane
