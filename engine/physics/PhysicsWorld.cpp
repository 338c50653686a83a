#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/log/Log.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/BulletBridge.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/LayerFilter.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/time/Time.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// A body is asleep once it stayed below both speeds for kSleepAfter seconds. Bullet's defaults
// (0.8 m/s, 1 rad/s, 2 s) let a box that has come to rest look awake for seconds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.15f;
constexpr float kSleepAfter = 0.4f;  // Bullet keeps this one process-wide
constexpr float kMaxRayLength = 1e5f;

// Materials combine as the game expects (average by default), not by Bullet's product.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectLink* la = LinkOf(a);
    const ObjectLink* lb = LinkOf(b);
    if (!la || !lb) return std::min(a->getFriction() * b->getFriction(), btScalar(10));
    return PhysicMaterial::Combine(la->surface.friction, la->surface.frictionCombine, lb->surface.friction,
                                   lb->surface.frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectLink* la = LinkOf(a);
    const ObjectLink* lb = LinkOf(b);
    if (!la || !lb) return a->getRestitution() * b->getRestitution();
    return PhysicMaterial::Combine(la->surface.bounciness, la->surface.bounceCombine, lb->surface.bounciness,
                                   lb->surface.bounceCombine);
}

void InstallProcessSettings() {
    static const bool installed = [] {
        gDeactivationTime = kSleepAfter;
        gCalculateCombinedFrictionCallback = &CombinedFriction;
        gCalculateCombinedRestitutionCallback = &CombinedRestitution;
        return true;
    }();
    (void)installed;
}

// Bullet's damping d keeps (1 - d)^dt of the velocity each step; our drag divides it by 1 + drag * dt.
float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

bool QueryAccepts(const ObjectLink* l, uint32_t layerMask, bool hitTriggers) {
    return l && l->solid && ((layerMask >> l->layer) & 1u) && (hitTriggers || !l->trigger);
}

struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet reports the child as the "triangle index".
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t layerMask;
    bool hitTriggers;
    int childIndex = -1;
};

struct OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject* p, uint32_t mask, bool triggers)
        : probe(p), layerMask(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), layerMask,
                            hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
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
    Scene* scene = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    ContactTracker tracker;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<PairEvent> events;
    struct LayerChange {
        int a, b;
        bool ignore;
    };
    std::vector<LayerChange> layerChanges;
    uint32_t nextBodyKey = 1;
    bool adopted = false;
    int dispatchDepth = 0;
    // Exits of colliders that left while an event was being delivered: they go out right after
    // it, so no component hears an exit in the middle of an enter.
    std::vector<PairEvent> deferredExits;

    Impl();
    ~Impl();

    // --- registration
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& col);
    void RemoveCollider(Collider& col, std::vector<PairEvent>& exits);
    void Adopt();
    BodyRec* FindBody(const Collider& col) const;
    void Reattach(ColliderRec& c);
    void Attach(ColliderRec& c, BodyRec* b);
    void Detach(ColliderRec& c);

    // --- building
    void Prepare();
    void Sync();
    void SyncBody(BodyRec& b);
    void SyncCollider(ColliderRec& c);
    void ApplyLayerChanges();
    void MarkBodyDirty(BodyRec& b);
    void Unbuild(ColliderRec& c);
    void RemoveOwnObject(ColliderRec& c);
    void RebuildBody(BodyRec& b);
    void BuildStatic(ColliderRec& c);
    void EnsureFollower(BodyRec& b, ColliderRec& c);
    void Place(ColliderRec& c, const Transform& t);
    void PlaceFollower(ColliderRec& c);
    void ApplyMotionProps(BodyRec& b);
    void ApplySurface(ColliderRec& c);
    void RefreshManifoldSurfaces(const btCollisionObject* o);
    void Teleport(BodyRec& b, const btTransform& pose);

    // --- stepping
    void ApplyPendingMoves();
    void SaveVelocities();
    void WriteBack();
};

PhysicsWorld::Impl::Impl() {
    InstallProcessSettings();
    world.setGravity(ToBt(kDefaultGravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects sleep and are re-bounded only when moved; active ones are updated anyway.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) {
        RemoveOwnObject(*c);
        c->collider->rec_ = nullptr;
    }
    for (auto& b : bodies) {
        if (InWorld(*b->body)) world.removeRigidBody(b->body.get());
        b->rb->rec_ = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// ------------------------------------------------------------------------------ registration

BodyRec* PhysicsWorld::Impl::FindBody(const Collider& col) const {
    for (Transform* t = col.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.rb = &rb;
    b.handle = rb.handle();
    b.serial = rb.serial();
    b.dynamics = &world;
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, &b.empty, btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    btTransform pose = PoseOf(*rb.transform());
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    b.body->setUserPointer(&b.link);
    b.link.body = &b;
    b.link.bodyKey = nextBodyKey++;
    b.link.moving = true;
    b.stamp = rb.transform()->changeStamp();
    b.props = BodyProps::Of(rb);
    b.layer = rb.gameObject()->layer;
    rb.rec_ = &b;
    bodies.push_back(std::move(owned));
    // Colliders below that were static, or moved with a body further up, now move with this one.
    for (Collider* col : rb.gameObject()->GetComponentsInChildren<Collider>())
        if (col->rec_) Reattach(*col->rec_);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    if (InWorld(*b->body)) world.removeRigidBody(b->body.get());
    rb.pendingVelocity_ = FromBt(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
    rb.rec_ = nullptr;
    std::vector<ColliderRec*> orphans = b->colliders;
    for (ColliderRec* c : orphans) Detach(*c);
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    for (ColliderRec* c : orphans) Reattach(*c);
}

void PhysicsWorld::Impl::AddCollider(Collider& col) {
    if (col.rec_) return;
    auto owned = std::make_unique<ColliderRec>();
    ColliderRec& c = *owned;
    c.collider = &col;
    c.handle = col.handle();
    c.serial = col.serial();
    c.link.collider = &c;
    col.rec_ = &c;
    colliders.push_back(std::move(owned));
    Attach(c, FindBody(col));
}

void PhysicsWorld::Impl::RemoveCollider(Collider& col, std::vector<PairEvent>& exits) {
    ColliderRec* c = col.rec_;
    if (!c) return;
    // Out of Bullet first: the body's compound may still point at this shape.
    Detach(*c);
    RemoveOwnObject(*c);
    tracker.Forget(*c, &exits);
    col.rec_ = nullptr;
    std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
}

void PhysicsWorld::Impl::Adopt() {
    if (adopted || !scene) return;
    adopted = true;
    // Components that went live before this world was added to the scene.
    for (Rigidbody* rb : scene->FindComponents<Rigidbody>())
        if (rb->live() && !rb->rec_) AddBody(*rb);
    for (Collider* col : scene->FindComponents<Collider>())
        if (col->live() && !col->rec_) AddCollider(*col);
}

void PhysicsWorld::Impl::Reattach(ColliderRec& c) {
    BodyRec* owner = FindBody(*c.collider);
    if (owner == c.body) return;
    Detach(c);
    Attach(c, owner);
}

void PhysicsWorld::Impl::Attach(ColliderRec& c, BodyRec* b) {
    RemoveOwnObject(c);
    c.body = b;
    c.dirty = true;
    if (b) {
        b->colliders.push_back(&c);
        MarkBodyDirty(*b);
    }
}

void PhysicsWorld::Impl::Detach(ColliderRec& c) {
    RemoveOwnObject(c);
    if (BodyRec* b = c.body) {
        MarkBodyDirty(*b);
        std::erase(b->colliders, &c);
        std::erase(b->members, &c);
    }
    c.body = nullptr;
    c.member = false;
    c.childIndex = -1;
    c.dirty = true;
}

// ------------------------------------------------------------------------------ building

void PhysicsWorld::Impl::Prepare() {
    Adopt();
    Sync();
}

void PhysicsWorld::Impl::Sync() {
    ApplyLayerChanges();
    for (auto& b : bodies) SyncBody(*b);
    for (auto& c : colliders) SyncCollider(*c);
    for (auto& b : bodies)
        if (b->dirty) RebuildBody(*b);
    for (auto& c : colliders)
        if (!c->body && !c->object) BuildStatic(*c);
}

void PhysicsWorld::Impl::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    BodyProps p = BodyProps::Of(rb);
    int layer = rb.gameObject()->layer;
    if (p.mass != b.props.mass || p.isKinematic != b.props.isKinematic || layer != b.layer) MarkBodyDirty(b);
    bool motionChanged = !(p == b.props);
    b.props = p;
    b.layer = layer;
    if (motionChanged && !b.dirty) ApplyMotionProps(b);
    const Transform& t = *rb.transform();
    if (t.changeStamp() != b.stamp) {
        Teleport(b, PoseOf(t));
        b.stamp = t.changeStamp();
    }
}

void PhysicsWorld::Impl::Teleport(BodyRec& b, const btTransform& pose) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    if (InWorld(*b.body)) world.updateSingleAabb(b.body.get());
    for (ColliderRec* c : b.colliders)
        if (c->object) PlaceFollower(*c);
}

void PhysicsWorld::Impl::SyncCollider(ColliderRec& c) {
    Collider& col = *c.collider;
    const Transform& t = *col.transform();
    bool moved = t.changeStamp() != c.stamp;
    if (moved) {
        c.stamp = t.changeStamp();
        Reattach(c);  // it may have been moved to another parent
        c.scale = t.lossyScale();
    }
    ShapeDesc desc = Describe(col, c.scale);
    int layer = col.gameObject()->layer;
    if (c.dirty || !(desc == c.desc) || col.isTrigger != c.trigger || layer != c.layer) {
        Unbuild(c);
        c.desc = desc;
        c.trigger = col.isTrigger;
        c.layer = layer;
        c.shape = MakeShape(desc);
        c.link.layer = layer;
        c.link.trigger = c.trigger;
        c.dirty = false;
        moved = true;
    }
    if (moved || !(col.center == c.center)) {
        c.center = col.center;
        Place(c, t);
    }
    SurfaceValues s = SurfaceValues::Of(col.material.get());
    if (!(s == c.surface)) {
        c.surface = s;
        ApplySurface(c);
    }
}

void PhysicsWorld::Impl::Place(ColliderRec& c, const Transform& t) {
    btTransform pose = ToBt(t.TransformPoint(c.center), t.rotation());
    if (!c.body) {
        c.place = pose;
        if (c.object) {
            c.object->setWorldTransform(pose);
            if (InWorld(*c.object)) world.updateSingleAabb(c.object.get());
        }
        return;
    }
    btTransform offset = c.body->body->getWorldTransform().inverseTimes(pose);
    bool changed = !NearlyEqual(offset, c.place);
    c.place = offset;
    if (!changed || c.body->dirty) return;
    if (c.object) {
        PlaceFollower(c);
    } else if (c.member && c.body->compound) {
        c.body->compound->updateChildTransform(c.childIndex, offset, true);
        if (InWorld(*c.body->body)) world.updateSingleAabb(c.body->body.get());
    } else if (c.member) {
        MarkBodyDirty(*c.body);  // a single shape without offset becomes a compound
    }
}

void PhysicsWorld::Impl::PlaceFollower(ColliderRec& c) {
    c.object->setWorldTransform(c.body->body->getWorldTransform() * c.place);
    if (InWorld(*c.object)) world.updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::ApplySurface(ColliderRec& c) {
    c.link.surface = c.surface;
    if (c.object) {
        c.object->setFriction(c.surface.friction);
        c.object->setRestitution(c.surface.bounciness);
        RefreshManifoldSurfaces(c.object.get());
    }
    BodyRec* b = c.body;
    if (c.member && b && !b->members.empty() && b->members.front() == &c) {
        b->link.surface = c.surface;
        b->body->setFriction(c.surface.friction);
        b->body->setRestitution(c.surface.bounciness);
        RefreshManifoldSurfaces(b->body.get());
    }
}

void PhysicsWorld::Impl::RefreshManifoldSurfaces(const btCollisionObject* o) {
    // A contact keeps the friction it was made with; touching pairs must see the new value now.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() != o && m->getBody1() != o) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            p.m_combinedFriction = CombinedFriction(m->getBody0(), m->getBody1());
            p.m_combinedRestitution = CombinedRestitution(m->getBody0(), m->getBody1());
        }
        // A body held still by the old value may have fallen asleep; let it feel the new one.
        const_cast<btCollisionObject*>(m->getBody0())->activate();
        const_cast<btCollisionObject*>(m->getBody1())->activate();
    }
}

void PhysicsWorld::Impl::MarkBodyDirty(BodyRec& b) {
    if (InWorld(*b.body)) world.removeRigidBody(b.body.get());
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    for (ColliderRec* m : b.members) {
        m->member = false;
        m->childIndex = -1;
    }
    b.members.clear();
    b.dirty = true;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& c) {
    if (!c.object) return;
    if (InWorld(*c.object)) world.removeCollisionObject(c.object.get());
    c.object.reset();
}

void PhysicsWorld::Impl::Unbuild(ColliderRec& c) {
    RemoveOwnObject(c);
    if (c.body) MarkBodyDirty(*c.body);
}

void PhysicsWorld::Impl::ApplyMotionProps(BodyRec& b) {
    btRigidBody& body = *b.body;
    const BodyProps& p = b.props;
    bool gravity = p.useGravity && !p.isKinematic;
    int flags = body.getFlags();
    body.setFlags(gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? world.getGravity() : btVector3(0, 0, 0));
    body.setAngularFactor(p.freezeRotation ? 0 : 1);
    if (p.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    body.setDamping(DampingFor(p.drag, Time::fixedDeltaTime), DampingFor(p.angularDrag, Time::fixedDeltaTime));
    body.activate(true);
}

void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    MarkBodyDirty(b);
    for (ColliderRec* c : b.colliders) {
        c->member = !c->trigger && c->layer == b.layer;
        if (c->member) {
            RemoveOwnObject(*c);
            b.members.push_back(c);
        }
    }
    btCollisionShape* shape = &b.empty;
    if (b.members.size() == 1 && NearlyEqual(b.members[0]->place, btTransform::getIdentity())) {
        shape = b.members[0]->shape.get();
    } else if (!b.members.empty()) {
        b.compound = std::make_unique<btCompoundShape>(b.members.size() > 8, static_cast<int>(b.members.size()));
        for (size_t i = 0; i < b.members.size(); ++i) {
            b.compound->addChildShape(b.members[i]->place, b.members[i]->shape.get());
            b.members[i]->childIndex = static_cast<int>(i);
        }
        shape = b.compound.get();
    }

    const BodyProps& p = b.props;
    btRigidBody& body = *b.body;
    float mass = p.isKinematic ? 0 : std::max(p.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (shape == &b.empty)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    body.setCollisionShape(shape);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.setCollisionFlags(p.isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    ApplyMotionProps(b);

    b.link.layer = b.layer;
    b.link.dynamic = !p.isKinematic;
    b.link.solid = !b.members.empty();
    b.link.surface = b.members.empty() ? SurfaceValues{} : b.members.front()->surface;
    body.setFriction(b.link.surface.friction);
    body.setRestitution(b.link.surface.bounciness);
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.forceActivationState(p.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.dirty = false;

    for (ColliderRec* c : b.colliders)
        if (!c->member) EnsureFollower(b, *c);
}

void PhysicsWorld::Impl::EnsureFollower(BodyRec& b, ColliderRec& c) {
    c.link.body = &b;
    c.link.bodyKey = b.link.bodyKey;
    c.link.moving = true;
    c.link.dynamic = false;
    c.link.solid = true;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.object->setUserPointer(&c.link);
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.surface.friction);
        c.object->setRestitution(c.surface.bounciness);
        c.object->setWorldTransform(b.body->getWorldTransform() * c.place);
        world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    PlaceFollower(c);
}

void PhysicsWorld::Impl::BuildStatic(ColliderRec& c) {
    c.link.body = nullptr;
    c.link.bodyKey = 0;
    c.link.moving = false;
    c.link.dynamic = false;
    c.link.solid = true;
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.link);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.surface.friction);
    c.object->setRestitution(c.surface.bounciness);
    c.object->setWorldTransform(c.place);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Asleep, static objects cost nothing per step; moving one re-bounds it explicitly.
    c.object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::Impl::ApplyLayerChanges() {
    if (layerChanges.empty()) return;
    std::vector<LayerChange> changes;
    changes.swap(layerChanges);
    for (const LayerChange& ch : changes) {
        if (ch.ignore) {
            // The filter only sees new pairs: drop the existing ones it would now refuse.
            struct Purge final : btOverlapCallback {
                const LayerFilter* filter;
                bool processOverlap(btBroadphasePair& pair) override {
                    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
                    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
                    const ObjectLink* la = LinkOf(a);
                    const ObjectLink* lb = LinkOf(b);
                    if (!la || !lb || filter->Allows(*la, *lb)) return false;
                    a->activate();
                    b->activate();
                    return true;
                }
            } purge;
            purge.filter = &filter;
            world.getPairCache()->processAllOverlappingPairs(&purge, &dispatcher);
        } else {
            // New proxies are paired again through the filter; without this, objects already
            // overlapping would never meet again.
            btCollisionObjectArray& objects = world.getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) {
                const ObjectLink* l = LinkOf(objects[i]);
                if (!l || (l->layer != ch.a && l->layer != ch.b)) continue;
                world.refreshBroadphaseProxy(objects[i]);
                objects[i]->activate();
            }
        }
    }
}

// ------------------------------------------------------------------------------ stepping

void PhysicsWorld::Impl::ApplyPendingMoves() {
    for (auto& owned : bodies) {
        BodyRec& b = *owned;
        if (!b.hasMovePosition && !b.hasMoveRotation) continue;
        btTransform x = b.body->getWorldTransform();
        if (b.hasMovePosition) x.setOrigin(b.movePosition);
        if (b.hasMoveRotation) x.setRotation(b.moveRotation);
        b.hasMovePosition = b.hasMoveRotation = false;
        b.body->setWorldTransform(x);
        // A kinematic body gets its velocity from where it was to where it goes; a dynamic one
        // just starts the step from there, its own velocity unchanged.
        if (!b.props.isKinematic) b.body->setInterpolationWorldTransform(x);
        b.body->activate(true);
        if (InWorld(*b.body)) world.updateSingleAabb(b.body.get());
        b.movedThisStep = true;
    }
}

void PhysicsWorld::Impl::SaveVelocities() {
    for (auto& b : bodies) b->velocityBeforeStep = b->body->getLinearVelocity();
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& owned : bodies) {
        BodyRec& b = *owned;
        bool moved = b.movedThisStep || (!b.props.isKinematic && b.body->isActive());
        b.movedThisStep = false;
        if (!moved || !InWorld(*b.body)) continue;
        const btTransform& x = b.body->getWorldTransform();
        Transform& t = *b.rb->transform();
        t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
        b.stamp = t.changeStamp();
        // Moving the body moved its colliders' transforms too; that was not game code.
        for (ColliderRec* c : b.colliders) {
            c->stamp = c->collider->transform()->changeStamp();
            if (c->object) PlaceFollower(*c);
        }
    }
}

// ------------------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene* scene) : impl_(std::make_unique<Impl>()) {
    impl_->scene = scene;
    impl_->Adopt();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (auto* w = scene.GetSystem<PhysicsWorld>()) return *w;
    return *scene.AddSystem(std::make_unique<PhysicsWorld>(&scene));
}

void PhysicsWorld::Run(Scene& scene, Phase phase) {
    if (phase != Phase::FixedPhysics) return;
    if (!impl_->scene) impl_->scene = &scene;
    Step();
}

void PhysicsWorld::OnComponentLive(Component& c, bool live) {
    if (!impl_->scene) impl_->scene = c.scene();
    if (live) {
        if (auto* rb = dynamic_cast<Rigidbody*>(&c))
            impl_->AddBody(*rb);
        else if (auto* col = dynamic_cast<Collider*>(&c))
            impl_->AddCollider(*col);
        return;
    }
    OnComponentRemoved(c);
}

void PhysicsWorld::OnComponentRemoved(Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        impl_->RemoveBody(*rb);
    } else if (auto* col = dynamic_cast<Collider*>(&c); col && col->rec_) {
        std::vector<PairEvent> exits;
        impl_->RemoveCollider(*col, exits);
        if (exits.empty() || (impl_->scene && impl_->scene->quitting())) return;
        if (impl_->dispatchDepth > 0)
            std::move(exits.begin(), exits.end(), std::back_inserter(impl_->deferredExits));
        else
            Dispatch(exits, true);
    }
}

void PhysicsWorld::Step() {
    Impl& w = *impl_;
    w.Prepare();
    w.ApplyPendingMoves();
    w.SaveVelocities();
    w.world.stepSimulation(Time::fixedDeltaTime, 0);
    w.WriteBack();
    std::vector<PairEvent> events;
    events.swap(w.events);
    events.clear();
    w.tracker.Gather(w.dispatcher, events);
    Dispatch(events, false);
    // Keep the buffer for the next step unless a nested step made a new one.
    events.clear();
    if (w.events.empty()) w.events.swap(events);
}

// ------------------------------------------------------------------------------ dispatch

namespace {

// The components that hear about a collider: those of its object and of its body's object.
void Receivers(const Collider& c, std::vector<Handle>& out) {
    out.clear();
    auto add = [&](const GameObject* go) {
        for (auto& comp : go->components())
            if (!dynamic_cast<const Transform*>(comp.get())) out.push_back(comp->handle());
    };
    add(c.gameObject());
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) add(rb->gameObject());
}

}  // namespace

void PhysicsWorld::Dispatch(std::vector<physics_detail::PairEvent>& events, bool removalExits) {
    ++impl_->dispatchDepth;
    std::vector<Handle> receivers;
    for (PairEvent& e : events) {
        Collider* a = nullptr;
        Collider* b = nullptr;
        // Both sides must still be in the world and not on their way out; a collider that just
        // left is out already, and only has to exist.
        auto sidesValid = [&] {
            a = ColliderFromHandle(e.a);
            b = ColliderFromHandle(e.b);
            return removalExits ? a && b : Deliverable(a) && Deliverable(b);
        };
        if (!sidesValid()) continue;

        Contact contactA, contactB;
        if (e.kind == PairEventKind::ContactBegin) {
            contactA = {a, b, b->gameObject(), b->attachedRigidbody(), e.points, e.velocityB - e.velocityA};
            contactB = {b, a, a->gameObject(), a->attachedRigidbody(), e.points, e.velocityA - e.velocityB};
            for (ContactPoint& p : contactB.points) p.normal = -p.normal;
        }
        bool begins = e.kind == PairEventKind::ContactBegin || e.kind == PairEventKind::TriggerEnter;
        for (int side = 0; side < 2; ++side) {
            // A side is delivered whole once started; the other side only if both still hold.
            if (side == 1 && !sidesValid()) break;
            if (!(side == 0 ? e.toA : e.toB)) continue;
            if (begins) impl_->tracker.MarkAnnounced(e.key, side);
            Receivers(side == 0 ? *a : *b, receivers);
            for (Handle h : receivers) {
                auto* r = dynamic_cast<Component*>(HandleTable::Resolve(h));
                if (!r || !CanReceive(*r)) continue;
                a = ColliderFromHandle(e.a);
                b = ColliderFromHandle(e.b);
                if (!a || !b) break;
                Collider& other = side == 0 ? *b : *a;
                switch (e.kind) {
                    case PairEventKind::ContactBegin: r->OnContact(side == 0 ? contactA : contactB); break;
                    case PairEventKind::TriggerEnter: r->OnTriggerEnter(other); break;
                    case PairEventKind::TriggerStay: r->OnTriggerStay(other); break;
                    case PairEventKind::TriggerExit: r->OnTriggerExit(other); break;
                }
            }
        }
        if (impl_->dispatchDepth == 1) DispatchDeferredExits();
    }
    if (--impl_->dispatchDepth == 0) DispatchDeferredExits();
}

void PhysicsWorld::DispatchDeferredExits() {
    while (!impl_->deferredExits.empty()) {
        std::vector<PairEvent> exits;
        exits.swap(impl_->deferredExits);
        Dispatch(exits, true);
    }
}

// ------------------------------------------------------------------------------ settings

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (!b->dirty) impl_->ApplyMotionProps(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
        return;
    }
    if (impl_->filter.Ignored(a, b) == ignore) return;
    impl_->filter.SetIgnored(a, b, ignore);
    impl_->layerChanges.push_back({a, b, ignore});
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->filter.Ignored(a, b);
}

// ------------------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit* hit, bool hitTriggers) {
    Vec3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxRayLength);
    if (dir.SqrLength() == 0 || !(length > 0)) return false;
    impl_->Prepare();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayQuery query(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, query);
    if (!query.hasHit()) return false;
    const ObjectLink* link = LinkOf(query.m_collisionObject);
    ColliderRec* c = link ? ColliderOf(*link, query.m_collisionObject, query.childIndex) : nullptr;
    if (!c) return false;
    if (hit) {
        hit->point = FromBt(query.m_hitPointWorld);
        hit->normal = FromBt(query.m_hitNormalWorld).Normalized();
        hit->distance = query.m_closestHitFraction * length;
        hit->collider = c->collider;
    }
    return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    impl_->Prepare();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapQuery query(&probe, layerMask, hitTriggers);
    impl_->world.contactTest(&probe, query);
    std::sort(query.found.begin(), query.found.end(),
              [](const ColliderRec* x, const ColliderRec* y) { return x->serial < y->serial; });
    query.found.erase(std::unique(query.found.begin(), query.found.end()), query.found.end());
    std::vector<Collider*> out;
    out.reserve(query.found.size());
    for (ColliderRec* c : query.found) out.push_back(c->collider);
    return out;
}

std::vector<DebugShape> PhysicsWorld::DebugShapes() {
    impl_->Prepare();
    std::vector<DebugShape> out;
    out.reserve(impl_->colliders.size());
    for (auto& c : impl_->colliders) {
        btTransform x = WorldPlacement(*c);
        DebugShape d;
        d.kind = c->desc.kind;
        d.world = Mat4::TRS(FromBt(x.getOrigin()), FromBt(x.getRotation()), Vec3::One());
        d.isTrigger = c->trigger;
        const Vec3& dims = c->desc.dims;
        switch (d.kind) {
            case ColliderShape::Box: d.size = dims * 2.0f; break;
            case ColliderShape::Sphere: d.size = {dims.x, dims.x, dims.x}; break;
            case ColliderShape::Capsule: d.size = {dims.x, dims.y, dims.x}; break;
        }
        out.push_back(d);
    }
    return out;
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody>("Rigidbody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
