#include "game/runner/CameraFollow.hpp"

#include <algorithm>

#include "engine/time/Time.hpp"
#include "engine/tween/Tween.hpp"

namespace Orvane {

void CameraFollow::Reflect(engine::Fields& f) {
    f("followTarget", followTarget);
    f("followAxis", followAxis);
    f("followOffset", followOffset);
    f("runOffset", runOffset);
    f("runSpeed", runSpeed);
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
    tracking_ = false;  // the target is placed anew: its next step is no motion
    targetVelocity_ = {};
}

void CameraFollow::TrackTarget(const engine::Vec3& position) {
    // Faster than anything runs: the target was placed, not moved (a map rebuilt, a reset).
    constexpr float kPlacedSpeed = 500;
    const float dt = engine::Time::fixedDeltaTime;
    targetVelocity_ = tracking_ ? (position - lastTarget_) / dt : engine::Vec3{};
    if (targetVelocity_.Length() > kPlacedSpeed) targetVelocity_ = {};
    lastTarget_ = position;
    tracking_ = true;
}

engine::Vec3 CameraFollow::Aim(const engine::Vec3& position, const engine::Vec3& velocity) const {
    engine::Vec3 offset = endOffset;
    if (!_endView) {
        // The course runs along +z: the faster the target runs, the nearer the run framing.
        float run = runSpeed > 0 ? std::clamp(velocity.z / runSpeed, 0.0f, 1.0f) : 0.0f;
        offset = engine::Vec3::LerpUnclamped(followOffset, runOffset, run);
    }
    // The glide below closes the share k of the gap each step, and the target moves on after
    // the rig has read it: aimed 1 / k steps of its motion ahead of a target at a steady pace,
    // the rig keeps its offset instead of trailing it (by 3 m at full run speed).
    float k = std::min(1.0f, engine::Time::fixedDeltaTime * latency_);
    float lead = k > 0 ? engine::Time::fixedDeltaTime / k : 0;
    return position + offset + velocity * lead;
}

void CameraFollow::FixedUpdate() {
    if (!followTarget) return;
    engine::Vec3 target = followTarget->position();
    TrackTarget(target);
    engine::Vec3 aim = Aim(target, targetVelocity_);
    engine::Vec3 wanted{followAxis.x ? aim.x : startPos.x, followAxis.y ? aim.y : startPos.y,
                        followAxis.z ? aim.z : startPos.z};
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
        Reset();
        latency_ = 10;
    }
}

}  // namespace Orvane
