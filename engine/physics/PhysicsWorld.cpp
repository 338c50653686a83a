/*
 * Wraps BulletScene, runs one fixed step at a time and turns the pairs its tracker gathers into
 * component callbacks. A step copies the events out, Dispatch walks them and Deliver calls the
 * receivers of each side. Removing a collider produces exits outside the step: they go out at
 * once, or wait in deferredExits while dispatchDepth shows that a callback is running. Events hold
 * handles, resolved again before each callback, because a callback may destroy either side.
 * Queries call Prepare first, so that they see changes made since the last step.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <iterator>

#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BulletScene.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/time/Time.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// Caps rays, so an infinite maxDistance still gives Bullet a finite end point.
constexpr float kMaxRayLength = 1e5f;

// The mask has one bit per layer: layer 3 with mask 8 gives 8 >> 3 = 1 and passes, layer 2 gives
// 2, whose lowest bit is 0, and fails. Objects without a link are rejected.
bool QueryAccepts(const ObjectLink* l, uint32_t layerMask, bool hitTriggers) {
    return l && l->solid && ((layerMask >> l->layer()) & 1u) && (hitTriggers || !l->trigger);
}

struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    // Replaces Bullet's own group and mask test, since the base is not called: the link alone
    // decides what a ray can hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child as the "triangle index".
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // The base shortens the ray to this hit, so later calls come only from hits no farther
        // away, and the last childIndex stored belongs to the hit that is kept.
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t layerMask;
    bool hitTriggers;
    int childIndex = -1;
};

// Gathers the colliders that touch the probe. One collider may be pushed several times, once per
// contact point, so the caller has to remove duplicates.
struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject* p, uint32_t mask, bool triggers)
        : probe(p), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are near but still apart: a distance of 0.01 is a gap
        // and is dropped, 0 or -0.02 is a touch.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either of the two objects, so the other one is found by
        // comparison.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        const btCollisionObject* o = other->getCollisionObject();
        if (const ObjectLink* l = LinkOf(o))
            if (ColliderRec* c = ColliderOf(*l, o, other->m_index)) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    uint32_t layerMask;
    bool hitTriggers;
    std::vector<ColliderRec*> found;
};

// Null when the handle resolves to nothing or to something that is not a collider.
Collider* ColliderFromHandle(Handle h) { return dynamic_cast<Collider*>(HandleTable::Resolve(h)); }

// In this world and not on its way out: may take part in an event.
bool Deliverable(const Collider* c) {
    return c && c->simulated() && !c->destroying() && !c->gameObject()->destroying();
}

// Events go to every component of a live object, disabled ones included (they may want to
// enable themselves in response), but never to anything being destroyed.
bool CanReceive(const Component& r) {
    return r.created() && !r.destroying() && !r.gameObject()->destroying() && r.gameObject()->activeInHierarchy();
}

}  // namespace

struct PhysicsWorld::Impl {
    BulletScene bullet;
    // Empty between steps; kept only for its capacity.
    std::vector<PairEvent> events;
    // How many Dispatch calls are on the stack. Above zero, a removal comes from inside a
    // callback.
    int dispatchDepth = 0;
    // Exits of colliders that left while an event was being delivered: they go out right after
    // it, so no component hears an exit in the middle of an enter.
    std::vector<PairEvent> deferredExits;
};

PhysicsWorld::PhysicsWorld(Scene* scene) : impl_(std::make_unique<Impl>()) {
    impl_->bullet.world.setGravity(ToBt(kDefaultGravity));
    impl_->bullet.scene = scene;
    impl_->bullet.Adopt();
}

// Defined here because unique_ptr can only delete Impl where its type is complete.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return *scene.AddSystem(std::make_unique<PhysicsWorld>(&scene));
}

void PhysicsWorld::Run(Scene& scene, Phase phase) {
    if (phase != Phase::FixedPhysics) return;
    // A world made without a scene takes the first one it meets, here or in OnComponentLive, and
    // keeps it.
    if (!impl_->bullet.scene) impl_->bullet.scene = &scene;
    Step();
}

void PhysicsWorld::OnComponentLive(Component& c, bool live) {
    BulletScene& b = impl_->bullet;
    if (!b.scene) b.scene = c.scene();
    if (live) {
        if (auto* rb = ComponentCast<Rigidbody>(&c))
            b.AddBody(*rb);
        else if (auto* col = ComponentCast<Collider>(&c))
            b.AddCollider(*col);
        return;
    }
    // Going out of play takes the same path as removal, so disabling a collider sends its trigger
    // exits too.
    OnComponentRemoved(c);
}

void PhysicsWorld::OnComponentRemoved(Component& c) {
    BulletScene& b = impl_->bullet;
    if (auto* rb = ComponentCast<Rigidbody>(&c)) {
        b.RemoveBody(*rb);
    } else if (auto* col = ComponentCast<Collider>(&c); col && col->simulated()) {
        std::vector<PairEvent> exits;
        b.RemoveCollider(*col, exits);
        // The collider is out of Bullet by now; while the scene is quitting only the callbacks are
        // dropped.
        if (exits.empty() || (b.scene && b.scene->quitting())) return;
        if (impl_->dispatchDepth > 0)
            std::move(exits.begin(), exits.end(), std::back_inserter(impl_->deferredExits));
        else
            Dispatch(exits, true);
    }
}

void PhysicsWorld::Step() {
    BulletScene& b = impl_->bullet;
    b.Step(Time::fixedDeltaTime);
    std::vector<PairEvent> events;
    // The events are walked in a local vector, so nothing a callback does to the member can
    // disturb the loop.
    events.swap(impl_->events);
    events.clear();
    b.tracker.Gather(b.dispatcher, events);
    Dispatch(events, false);
    // Keep the buffer for the next step.
    events.clear();
    if (impl_->events.empty()) impl_->events.swap(events);
}

// ------------------------------------------------------------------------------ dispatch

namespace {

// The components that hear about a collider: those of its object and of its body's object.
void Receivers(const Collider& c, std::vector<Handle>& out) {
    // Handles are collected before any callback runs, as a callback may add or remove components
    // and so invalidate a walk over them.
    out.clear();
    auto add = [&](const GameObject* go) {
        for (auto& comp : go->components())
            if (!ComponentCast<const Transform>(comp.get())) out.push_back(comp->handle());
    };
    add(c.gameObject());
    // A body on the collider's own object is skipped, otherwise its components would hear each
    // event twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) add(rb->gameObject());
}

// Only ContactBegin reads `contact`; for trigger kinds Deliver passes an empty one.
void Call(Component& r, PairEventKind kind, Collider& other, const Contact& contact) {
    switch (kind) {
        case PairEventKind::ContactBegin: r.OnContact(contact); break;
        case PairEventKind::TriggerEnter: r.OnTriggerEnter(other); break;
        case PairEventKind::TriggerStay: r.OnTriggerStay(other); break;
        case PairEventKind::TriggerExit: r.OnTriggerExit(other); break;
    }
}

}  // namespace

void PhysicsWorld::Dispatch(std::vector<physics_detail::PairEvent>& events, bool removalExits) {
    ++impl_->dispatchDepth;
    for (PairEvent& e : events) {
        Deliver(e, removalExits);
        // Only the outermost call flushes. At depth 1 a removal made by a callback has queued its
        // exits; they are dispatched at depth 2, where further removals queue again and are picked
        // up by the loop in DispatchDeferredExits.
        if (impl_->dispatchDepth == 1) DispatchDeferredExits();
    }
    if (--impl_->dispatchDepth == 0) DispatchDeferredExits();
}

void PhysicsWorld::Deliver(physics_detail::PairEvent& e, bool removalExit) {
    Collider* a = nullptr;
    Collider* b = nullptr;
    // Both sides must still be in the world and not on their way out; a collider that just left
    // is out already, and only has to exist.
    auto sidesValid = [&] {
        a = ColliderFromHandle(e.a);
        b = ColliderFromHandle(e.b);
        return removalExit ? a && b : Deliverable(a) && Deliverable(b);
    };
    if (!sidesValid()) return;

    Contact contacts[2];
    if (e.kind == PairEventKind::ContactBegin) {
        // Each side gets the other's velocity relative to its own. With A moving at 3 along x and
        // B at rest, A is told -3 and B +3; the normals are mirrored for B in the same way.
        contacts[0] = {a, b, b->gameObject(), b->attachedRigidbody(), e.points, e.velocityB - e.velocityA};
        contacts[1] = {b, a, a->gameObject(), a->attachedRigidbody(), e.points, e.velocityA - e.velocityB};
        for (ContactPoint& p : contacts[1].points) p.normal = -p.normal;
    }
    bool begins = e.kind == PairEventKind::ContactBegin || e.kind == PairEventKind::TriggerEnter;
    std::vector<Handle> receivers;
    for (int side = 0; side < 2; ++side) {
        // A side is delivered whole once started; the other side only if both still hold.
        if (side == 1 && !sidesValid()) return;
        if (!(side == 0 ? e.toA : e.toB)) continue;
        // Marked before the first callback, so if that callback removes a collider the tracker
        // already knows this side was told of the begin.
        if (begins) impl_->bullet.tracker.MarkAnnounced(e.key, side);
        Receivers(side == 0 ? *a : *b, receivers);
        for (Handle h : receivers) {
            auto* r = dynamic_cast<Component*>(HandleTable::Resolve(h));
            if (!r || !CanReceive(*r)) continue;
            // The previous receiver may have destroyed a collider. Only existence is tested here,
            // so a collider merely disabled by one component is still reported to the rest of this
            // side.
            a = ColliderFromHandle(e.a);
            b = ColliderFromHandle(e.b);
            if (!a || !b) return;
            Call(*r, e.kind, side == 0 ? *b : *a, contacts[side]);
        }
    }
}

void PhysicsWorld::DispatchDeferredExits() {
    while (!impl_->deferredExits.empty()) {
        std::vector<PairEvent> exits;
        // Swapped out first, because callbacks run by Dispatch may append to deferredExits.
        exits.swap(impl_->deferredExits);
        Dispatch(exits, true);
    }
}

// ------------------------------------------------------------------------------ settings

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->bullet.world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->bullet.world.setGravity(ToBt(g));
    // Bullet bodies each hold their own gravity, so changing the world's value is not enough.
    impl_->bullet.ReapplyGravity();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
        return;
    }
    LayerFilter& filter = impl_->bullet.filter;
    // Setting the same value again queues no work.
    if (filter.Ignored(a, b) == ignore) return;
    filter.SetIgnored(a, b, ignore);
    // The filter already answers GetIgnoreLayerCollision with the new value; pairs that touch now
    // are handled through this queue.
    impl_->bullet.QueueLayerChange(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Out of range layers read as not ignored, without the error the setter logs.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->bullet.filter.Ignored(a, b);
}

// ------------------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    Vec3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxRayLength);
    // Written as !(length > 0) so that a NaN distance is refused along with zero and negative
    // ones.
    if (dir.SqrLength() == 0 || !(length > 0)) return false;
    impl_->bullet.Prepare();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayQuery query(from, to, layerMask, hitTriggers);
    impl_->bullet.world.rayTest(from, to, query);
    if (!query.hasHit()) return false;
    const ObjectLink* link = LinkOf(query.m_collisionObject);
    ColliderRec* c = link ? ColliderOf(*link, query.m_collisionObject, query.childIndex) : nullptr;
    // A hit that maps to no registered collider counts as a miss, and `hit` is left untouched.
    if (!c) return false;
    if (hit) {
        hit->point = FromBt(query.m_hitPointWorld);
        hit->normal = FromBt(query.m_hitNormalWorld).Normalized();
        // The fraction runs from 0 to 1 along the capped ray: 0.25 of a length of 40 is a distance
        // of 10.
        hit->distance = query.m_closestHitFraction * length;
        hit->collider = c->collider;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    impl_->bullet.Prepare();
    // A zero or negative radius becomes a tiny sphere, which makes the call a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it needs no removal and other queries cannot find
    // it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapQuery query(&probe, layerMask, hitTriggers);
    impl_->bullet.world.contactTest(&probe, query);
    // Sorting by serial gives creation order whatever order Bullet reports in, and puts repeats
    // side by side, which std::unique needs.
    std::sort(query.found.begin(), query.found.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    std::vector<Collider*> out;
    out.reserve(query.found.size());
    for (ColliderRec* c : query.found) out.push_back(c->collider);
    return out;
}

std::shared_ptr<PhysicMaterial> PhysicsWorld::NamedMaterial(std::string_view name) {
    return PhysicMaterial::InLibrary(materials_, name);
}

std::vector<DebugShape> PhysicsWorld::DebugShapes() {
    impl_->bullet.Prepare();
    std::vector<DebugShape> out;
    out.reserve(impl_->bullet.colliders.size());
    for (auto& c : impl_->bullet.colliders) {
        btTransform x = WorldPlacement(*c);
        DebugShape d;
        d.kind = c->desc.kind;
        d.world = Mat4::TRS(FromBt(x.getOrigin()), FromBt(x.getRotation()), Vec3::One());
        d.isTrigger = c->trigger();
        const Vec3& dims = c->desc.dims;
        // What dims holds depends on the kind. A box stores half extents, so 0.5 becomes an edge
        // of 1; a sphere uses x alone as its radius; a capsule has its radius in x and its total
        // height in y.
        switch (d.kind) {
            case ColliderShape::Box: d.size = dims * 2.0f; break;
            case ColliderShape::Sphere: d.size = {dims.x, dims.x, dims.x}; break;
            case ColliderShape::Capsule: d.size = {dims.x, dims.y, dims.x}; break;
        }
        out.push_back(d);
    }
    return out;
}

size_t PhysicsWorld::bodyCount() const { return impl_->bullet.bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->bullet.colliders.size(); }

void RegisterPhysicsComponents() {
    // Templates refer to components by these strings, so renaming one breaks the templates that
    // use it.
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
