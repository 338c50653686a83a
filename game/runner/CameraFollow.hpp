// CameraFollow: moves the camera rig after the runner each physics step, inside a box, and swings
// it to the end view for the finish run.
#pragma once

#include "engine/math/Quat.hpp"
#include "engine/scene/Transform.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

struct FollowConstraints {
    bool x = true, y = true, z = true;
    void Reflect(engine::Fields& f) {
        f("x", x);
        f("y", y);
        f("z", z);
    }
};

class CameraFollow : public OVBehaviour {
public:
    engine::Ref<engine::Transform> followTarget;
    FollowConstraints followAxis;
    engine::Vec3 followOffset;
    engine::Vec3 minPos{-9999, -9999, -9999};
    engine::Vec3 maxPos{9999, 9999, 9999};
    bool hardFollow = false;
    engine::Vec3 endOffset;
    engine::Vec3 endRotation;
    engine::Vec3 minP, maxP;

    bool endView() const { return _endView; }
    void setEndView(bool v);
    void Reset();
    float latency() const { return latency_; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vec3 startPos;
    engine::Quat startRot;
    float latency_ = 10;
    bool _endView = false;
    bool started_ = false;
};

}  // namespace Orvane
