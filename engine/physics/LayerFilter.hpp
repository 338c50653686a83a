// Internal to engine/physics: decides which pairs of collision objects Bullet may consider, from
// the 32 x 32 layer matrix and what each object stands for.
#pragma once

#include <cstdint>

#include "engine/physics/BulletBridge.hpp"

namespace engine::physics_detail {

class LayerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    bool Allows(const ObjectLink& a, const ObjectLink& b) const;

    bool Ignored(int a, int b) const { return (ignore_[a] >> b) & 1u; }
    void SetIgnored(int a, int b, bool ignore);

private:
    uint32_t ignore_[32] = {};
};

}  // namespace engine::physics_detail
