// SphereCollider: a sphere of `radius` around `center`; the largest axis of the object's scale scales it.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }
    void Reflect(Fields& f) override;
};

}  // namespace engine
