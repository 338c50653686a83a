/*
 * Lists the capsule's fields for Reflect after those of Collider.
 */
#include "engine/physics/CapsuleCollider.hpp"

namespace engine {

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
    f("height", height_);
}

}  // namespace engine
