// CapsuleCollider: a capsule along the local y axis around `center`.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    // Total height along the local y axis, both caps included.
    float height = 2.0f;

    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
    void Reflect(Fields& f) override;
};

}  // namespace engine
