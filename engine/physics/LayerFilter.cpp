#include "engine/physics/LayerFilter.hpp"

namespace engine::physics_detail {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const ObjectLink* a = LinkOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectLink* b = LinkOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a && b) return Allows(*a, *b);
    // Objects we did not make: Bullet's own group and mask test.
    return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
           (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
}

bool LayerFilter::Allows(const ObjectLink& a, const ObjectLink& b) const {
    if (!a.solid || !b.solid) return false;
    if (a.bodyKey != 0 && a.bodyKey == b.bodyKey) return false;
    if (Ignored(a.layer(), b.layer())) return false;
    // Something has to move, and something has to care: a dynamic body or a trigger.
    if (!a.moving && !b.moving) return false;
    return a.dynamic || b.dynamic || a.trigger || b.trigger;
}

void LayerFilter::SetIgnored(int a, int b, bool ignore) {
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
}

}  // namespace engine::physics_detail
