// BoxCollider: a box of `size` (full edge lengths, before the object's scale) around `center`.
#pragma once

#include "engine/physics/Collider.hpp"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

    ColliderShape shapeKind() const override { return ColliderShape::Box; }
    void Reflect(Fields& f) override;
};

}  // namespace engine
