#include "game/runner/Cam.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/Motion.hpp"

namespace Orvane {

Cam* OVBehaviour::cam() const { return context().Get<Cam>(); }

CameraFollow* Cam::cameraFollow() const { return Slot<CameraFollow>(cameraFollow_); }

void Cam::Reflect(engine::Fields& f) { f("ovCamera", ovCamera); }

void Cam::OnCreate() {
    OVBehaviour::OnCreate();
    context().Set(this);
    if (ovCamera) {
        _basePos = ovCamera->transform()->localPosition();
        _baseFOV = ovCamera->fieldOfView;
    }
    if (auto* follow = gameObject()->GetComponent<CameraFollow>()) cameraFollow_ = follow->handle();
    context().onMapBuilt().AddListener(this, GameContext::MapBuiltOrder::Camera, [this] { ResetCam(); });
}

void Cam::ResetCam() {
    CameraFollow* follow = cameraFollow();
    if (player() && player()->character && follow)
        transform()->setPosition(player()->character->transform()->position() + follow->followOffset);
    if (ovCamera) ovCamera->fieldOfView = _baseFOV;
    // Comes after the jump above and makes the follow component forget the last target, so the
    // runner's own jump is not read as speed.
    if (follow) follow->Reset();
}

// The shake moves the picture only (the lens's drawing offset, driven by a probe that the shake
// tween moves), so steering, taps and the helpers' places never feel it. Reduced motion keeps the
// shake, still: it draws the same dice, so the run plays the same.
void Cam::CamShake(float duration, float strength) {
    if (!ovCamera) return;
    if (shake_) shake_.Complete();  // the running shake settles first
    engine::Transform* probe = ShakeProbe();
    probe->setLocalPosition(engine::Vec3::Zero());
    shake_ = engine::Tween::ShakePosition(probe, duration, Motion::Shake(*this, strength), 10, 90, true)
                 .OnUpdate([this, probe] {
                     if (ovCamera) ovCamera->shakeOffset = probe->localPosition();
                 })
                 .OnComplete([this, probe] {
                     probe->setLocalPosition(engine::Vec3::Zero());
                     if (ovCamera) ovCamera->shakeOffset = engine::Vec3::Zero();
                 });
}

engine::Transform* Cam::ShakeProbe() {
    if (!shakeProbe_) shakeProbe_ = scene()->CreateGameObject("ShakeProbe", transform());
    return shakeProbe_->transform();
}

}  // namespace Orvane
