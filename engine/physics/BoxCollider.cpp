/*
 * Passes the box's size to the field visitor, after the base collider's fields.
 */
#include "engine/physics/BoxCollider.hpp"

namespace engine {

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("size", size_);
}

}  // namespace engine
