#include "game/helpers/HThief.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "game/apps/AppTray.hpp"
#include "game/runner/Cam.hpp"

namespace Orvane {

namespace {
// Where he waits and where he runs off to, in the lens's viewport at kDistance: past the right
// edge and past the left one, low on the screen.
constexpr float kStartX = 1.3f, kEndX = -0.5f, kLowY = 0.2f;

}  // namespace

// The ground's point seen at this place on the screen: he runs on the road, in view. (Dropped
// straight down from a point near the lens, he would run below the lens's view.)
engine::Vec3 HThief::GroundAt(float vx, float vy) const {
    engine::Camera* l = lens();
    if (!l) return transform()->position();
    engine::Ray ray = l->ViewportPointToRay({vx, vy, 0});
    if (ray.direction.y >= -1e-4f) {
        engine::Vec3 p = ViewportPoint(vx, vy, kDistance);
        return {p.x, 0, p.z};
    }
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

engine::Animator* HThief::animator() const {
    return static_cast<engine::Animator*>(engine::HandleTable::Resolve(animator_));
}

void HThief::OnCreate() {
    HelperBase::OnCreate();
    if (auto* a = gameObject()->GetComponentInChildren<engine::Animator>(true)) animator_ = a->handle();
    ParentUnderRig();
    transform()->setPosition(ViewportPoint(kStartX, kLowY, kDistance));
}

void HThief::NegativeAction() {
    HelperBase::NegativeAction();
    DestroySelf();
}

void HThief::Action() {
    HelperBase::Action();
    const engine::Vec3 e = transform()->eulerAngles();
    engine::Sequence::Create(this)
        .Append(engine::Tween::Rotate(transform(), e + engine::Vec3{0, 0, -kTiltAngle}, kTiltTime))
        .Append(engine::Tween::Rotate(transform(), e, kTiltTime))
        .OnComplete([this] { Run(); });
}

void HThief::Run() {
    transform()->setPosition(GroundAt(kStartX, kLowY));
    transform()->setForward({-1, 0, 0});
    if (auto* a = animator()) a->SetBool("Run", true);
    engine::Vec3 target = GroundAt(kEndX, kLowY);
    if (engine::Transform* rig = transform()->parent()) target = rig->InverseTransformPoint(target);
    InvokeCallback(kStealDelay, [this] { Steal(); });
    engine::Tween::LocalMove(transform(), target, kRunTime).OnComplete([this] { DestroySelf(); });
}

void HThief::Steal() {
    engine::GameObject* app = AppTray::Of(context()).TakeNewest("thief");
    if (!app) return;  // an empty phone: he runs off with nothing
    engine::Tween::KillTweensOf(app);
    engine::Transform* t = app->transform();
    engine::Ref<engine::GameObject> taken(app);
    engine::Sequence::Create(app)
        .Append(engine::Tween::LocalRotate(t, engine::Vec3{0, 0, 1080}, kSpinTime, engine::RotateMode::Beyond360))
        .Append(engine::Tween::Scale(t, 0.0f, kShrinkTime).SetEase(engine::Ease::InOutBounce))
        .OnComplete([taken] {
            if (taken) taken->scene()->Destroy(taken.get());
        });
}

}  // namespace Orvane
