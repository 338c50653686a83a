// Cam: the camera's face in the registry: its lens, its follow component, four shake presets (of
// the picture, not of the lens's pose) and the reset used when a new map is built.
#pragma once

#include "engine/scene/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Camera;
class GameObject;
class Transform;
}

namespace Orvane {

class CameraFollow;

class Cam : public OVBehaviour {
public:
    engine::Ref<engine::Camera> ovCamera;
    CameraFollow* cameraFollow() const;

    void ResetCam();
    void CamShake(float duration, float strength);
    void CamShakeMini() { CamShake(0.1f, 0.05f); }
    void CamShakeLight() { CamShake(0.2f, 0.2f); }
    void CamShakeStrong() { CamShake(0.3f, 0.3f); }
    void CamShakeHeavy() { CamShake(0.5f, 0.5f); }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    engine::Vec3 _basePos;
    float _baseFOV = 60;
    engine::Handle cameraFollow_;
    engine::TweenHandle shake_;
    engine::Ref<engine::GameObject> shakeProbe_;
    engine::Transform* ShakeProbe();
};

}  // namespace Orvane
