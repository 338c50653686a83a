// Transform helpers in extension style.
#pragma once

#include "engine/scene/Transform.hpp"

namespace Orvane {

struct OVTransformExtensions {
    // Local position zero, local rotation identity, local scale one; returns t for chaining.
    static engine::Transform& ResetLocalTransform(engine::Transform& t) {
        t.SetLocalPositionAndRotation(engine::Vec3::Zero(), engine::Quat::Identity());
        t.setLocalScale(engine::Vec3::One());
        return t;
    }
    // World position zero, world rotation identity, local scale one.
    static engine::Transform& ResetWorldTransform(engine::Transform& t) {
        t.SetPositionAndRotation(engine::Vec3::Zero(), engine::Quat::Identity());
        t.setLocalScale(engine::Vec3::One());
        return t;
    }
};

}  // namespace Orvane
