#include "game/runner/Cam.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"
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
    if (follow) follow->Reset();
}

void Cam::CamShake(float duration, float strength) {
    if (!ovCamera) return;
    if (shake_) shake_.Complete();  // the running shake snaps the lens back first
    engine::Transform* lens = ovCamera->transform();
    lens->setLocalPosition(_basePos);
    // Reduced motion keeps the shake, still: it draws the same dice, so the run plays the same.
    shake_ = engine::Tween::ShakePosition(lens, duration, Motion::Shake(*this, strength), 10, 90, true).OnComplete([this] {
        if (ovCamera) ovCamera->transform()->setLocalPosition(_basePos);
    });
}

}  // namespace Orvane
