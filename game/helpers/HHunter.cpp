/*
 * Runs a timed chain: turn in, fire a volley, turn back, destroy itself. Action picks the targets
 * once, before the turn, and the completion of each step starts the next. The turns and the volley
 * are tied to the hunter, while each bullet carries its own target, handle and helper name to the
 * end of its flight.
 */
#include "game/helpers/HHunter.hpp"

#include "engine/scene/Scene.hpp"
#include "game/course/Obstacles.hpp"

namespace Orvane {

void HHunter::Reflect(engine::Fields& f) {
    HelperBase::Reflect(f);
    f("shots", shots);
    f("bullet", bullet);
    f("gun", gun);
}

void HHunter::OnCreate() {
    HelperBase::OnCreate();
    ParentUnderRig();
    transform()->setPosition(ViewportPoint(-0.3f, 0.3f, kDistance));  // just past the left edge, low
}

void HHunter::NegativeAction() {
    HelperBase::NegativeAction();
    DestroySelf();
}

void HHunter::Action() {
    HelperBase::Action();
    auto targets = TargetList();
    const engine::Vec3 e = transform()->eulerAngles();
    engine::Tween::Rotate(transform(), e + engine::Vec3{0, 0, -kTurnAngle}, kTurnTime)
        .SetLink(this)
        .OnComplete([this, targets, e] {
            // A negative count cast to size_t would become a huge limit, so it is raised to 0
            // first.
            Volley(this, targets, static_cast<size_t>(std::max(shots, 0)), [this](engine::GameObject& t) { Shoot(t); })
                .OnComplete([this, e] {
                    engine::Tween::Rotate(transform(), e + engine::Vec3{0, 0, kTurnAngle}, kTurnBackTime)
                        .SetLink(this)
                        .OnComplete([this] { DestroySelf(); });
                });
        });
}

void HHunter::Shoot(engine::GameObject& target) {
    auto tpl = bullet.get();
    if (!tpl || !tpl->root() || !gun) return;
    engine::GameObject* shot = scene()->Instantiate(*tpl->root(), gun.get(), gun->position(), gun->rotation());
    PlayEffect("Shoot", 0.35f);
    engine::Ref<engine::GameObject> aim(&target), self(shot);
    // The aim point is fixed at firing. The last 0.4 s flight ends within the 0.25 s pause and 2 s
    // turn that follow.
    engine::Tween::Move(shot->transform(), target.transform()->position(), kBulletTime)
        .SetEase(engine::Ease::InQuad)
        .OnComplete([aim, self, by = helperName()] {
            if (aim && !aim->destroying())
                if (auto* o = aim->GetComponent<Obstacles>()) o->DestroyObstacle(by);
            if (self) self->scene()->Destroy(self.get());
        });
}

}  // namespace Orvane
