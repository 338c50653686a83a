#include "game/runner/CameraFollow.hpp"

#include <algorithm>

#include "engine/time/Time.hpp"
#include "engine/tween/Tween.hpp"

namespace Orvane {

void CameraFollow::Reflect(engine::Fields& f) {
    f("followTarget", followTarget);
    f("followAxis", followAxis);
    f("followOffset", followOffset);
    f("minPos", minPos);
    f("maxPos", maxPos);
    f("hardFollow", hardFollow);
    f("endOffset", endOffset);
    f("endRotation", endRotation);
}

void CameraFollow::Start() {
    startPos = transform()->position();
    startRot = transform()->rotation();
    Reset();
    started_ = true;
}

void CameraFollow::Reset() {
    minP = minPos;
    maxP = maxPos;
}

void CameraFollow::FixedUpdate() {
    if (!followTarget) return;
    engine::Vec3 offset = _endView ? endOffset : followOffset;
    engine::Vec3 target = followTarget->position();
    engine::Vec3 wanted{followAxis.x ? target.x + offset.x : startPos.x, followAxis.y ? target.y + offset.y : startPos.y,
                        followAxis.z ? target.z + offset.z : startPos.z};
    engine::Vec3 lo = hardFollow ? engine::Vec3{-9999, -9999, -9999} : minP;
    engine::Vec3 hi = hardFollow ? engine::Vec3{9999, 9999, 9999} : maxP;
    for (int i = 0; i < 3; ++i) {
        if (wanted[i] < lo[i]) wanted[i] = lo[i];
        else if (wanted[i] > hi[i]) wanted[i] = hi[i];
    }
    float k = std::min(1.0f, engine::Time::fixedDeltaTime * latency_);
    transform()->setPosition(engine::Vec3::LerpUnclamped(transform()->position(), wanted, k));
}

void CameraFollow::setEndView(bool v) {
    if (v == _endView) return;
    _endView = v;
    if (v) {
        minP.x -= 1;
        maxP.x += 1;
        latency_ = 5;
        engine::Tween::Rotate(transform(), endRotation, 1.0f)
            .SetUpdate(engine::UpdateType::Fixed)
            .OnComplete([this] { latency_ = 10; });
    } else {
        engine::Tween::KillTweensOf(transform());
        // Before the first frame the start pose is not known yet; the rig is where it starts.
        if (started_) transform()->SetPositionAndRotation(startPos + followOffset, startRot);
        minP = minPos;
        maxP = maxPos;
        latency_ = 10;
    }
}

}  // namespace Orvane
