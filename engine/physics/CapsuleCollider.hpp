// CapsuleCollider: a capsule along the local y axis around `center`. Its radius scales with the
// larger of the object's x and z scales, its height with the y scale.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    // Total height along the local y axis, both caps included.
    float height() const { return height_; }
    void setHeight(float h) {
        height_ = h;
        ShapeChanged();
    }

    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }
    void Reflect(Fields& f) override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace engine
