#include "engine/physics/CapsuleCollider.hpp"

namespace engine {

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius);
    f("height", height);
}

}  // namespace engine
