// What a contact callback receives: the other side of a collision that has just begun.
#pragma once

#include <vector>

#include "engine/math/Vec.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point;
    // Points from the other collider towards this one.
    Vec3 normal;
    // Negative while the shapes overlap.
    float separation = 0;
};

struct Contact {
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    GameObject* otherGameObject = nullptr;
    Rigidbody* otherRigidbody = nullptr;  // null for a static collider
    std::vector<ContactPoint> points;
    // Velocity of the other side relative to this one just before the impact.
    Vec3 relativeVelocity;
};

}  // namespace engine
