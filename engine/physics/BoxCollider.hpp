// BoxCollider: a box around `center`, scaled with its object.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    // Full edge lengths, before the object's scale.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s) {
        size_ = s;
        ShapeChanged();
    }

    ColliderShape shapeKind() const override { return ColliderShape::Box; }
    void Reflect(Fields& f) override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
