// SphereCollider: a sphere around `center`; the largest axis of the object's scale scales it.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
    void Reflect(Fields& f) override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
