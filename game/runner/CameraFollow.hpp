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
    // Normal view at full run speed: the offset the rig blends to as the target's forward speed
    // approaches runSpeed (a runSpeed of 0 keeps followOffset at every speed). followOffset stays
    // the framing of a runner at rest.
    engine::Vec3 runOffset;
    float runSpeed = 0;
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
    // The target's velocity over the last physics step (zero right after a reset or a jump of it).
    engine::Vec3 targetVelocity() const { return targetVelocity_; }
    // Where the rig heads, before the box, for a target at `position` moving at `velocity`.
    engine::Vec3 Aim(const engine::Vec3& position, const engine::Vec3& velocity) const;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void TrackTarget(const engine::Vec3& position);

    engine::Vec3 startPos;
    engine::Quat startRot;
    float latency_ = 10;
    bool _endView = false;
    bool started_ = false;
    engine::Vec3 lastTarget_, targetVelocity_;
    bool tracking_ = false;
};

}  // namespace Orvane
