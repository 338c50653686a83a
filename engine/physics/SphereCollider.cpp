/*
 * Adds the sphere's radius to the fields every collider lists.
 */
#include "engine/physics/SphereCollider.hpp"

namespace engine {

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
}

}  // namespace engine
