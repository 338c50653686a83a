/*
 * Keeps a Bullet world in step with the scene's rigid bodies and colliders and steps it. Changes
 * made between steps mark records dirty or queue them; Prepare then settles them in a fixed order,
 * rebuilding what cannot be adjusted in place. Step applies requested moves, runs Bullet and
 * writes the resulting poses back to the transforms. Change stamps and the writingBack flag keep
 * those writes from being taken for moves by game code. Records own the Bullet objects and shapes,
 * while Bullet holds raw pointers to them, so things leave the world before they are freed.
 */
#include "engine/physics/BulletScene.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/Log.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

namespace engine::physics_detail {

namespace {

// A body is asleep once it stayed below both speeds for kSleepAfter seconds. Bullet's defaults
// (0.8 m/s, 1 rad/s, 2 s) let a box that has come to rest look awake for seconds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.15f;
constexpr float kSleepAfter = 0.4f;  // Bullet keeps this one process-wide

// Materials combine as the game expects (average by default), not by Bullet's product.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const ObjectLink* la = LinkOf(a);
    const ObjectLink* lb = LinkOf(b);
    // An object without a link falls back to the plain product of the two values, with friction
    // capped at 10.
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

// These are Bullet globals, shared by every world in the process. The static local makes the
// assignment run once, however many scenes are created.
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
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 that is 1 - 1.02^-50,
    // about 0.63, and one step then divides the velocity by 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Drops the pairs the layer filter would not make now (a layer, or the matrix, changed).
struct RefusedPairs final : btOverlapCallback {
    explicit RefusedPairs(const LayerFilter& f) : filter(f) {}
    // Returning true makes Bullet remove the pair along with its contacts; false keeps it. Pairs
    // with an object that has no link are left alone.
    bool processOverlap(btBroadphasePair& pair) override {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ObjectLink* la = LinkOf(a);
        const ObjectLink* lb = LinkOf(b);
        if (!la || !lb || filter.Allows(*la, *lb)) return false;
        // A body resting on what it no longer meets must fall at once, asleep or not.
        a->activate();
        b->activate();
        return true;
    }
    const LayerFilter& filter;
};

}  // namespace

// Marks the colliders on this transform as moved and queues them. While WriteBack runs the change
// is the simulation's own result, and queueing it would make the next Prepare redo every collider
// of a moving body.
void TransformLink::OnTransformChanged(Transform&) {
    if (owner->writingBack) return;
    for (ColliderRec* c : colliders) {
        c->moved = true;
        NoteChanged(*c);
    }
}

// Bullet allocates these pools up front for each world, and falls back to the heap when one runs
// full, so smaller numbers save memory without limiting the contact count.
btDefaultCollisionConstructionInfo BulletScene::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

BulletScene::BulletScene() {
    InstallProcessSettings();
    // The callback replaces Bullet's group and mask test when pairs are made, so the layer filter
    // alone decides which overlapping objects are paired.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects sleep and are re-bounded only when moved; active ones are updated anyway.
    world.setForceUpdateAllAabbs(false);
}

// Everything leaves the Bullet world before its record is freed. Clearing rec_ tells components
// that outlive the scene that they are no longer registered.
BulletScene::~BulletScene() {
    for (auto& c : colliders) {
        RemoveOwnObject(*c);
        Unwatch(*c);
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

BodyRec* BulletScene::FindBody(const Collider& col) const {
    // Walks from the collider's own object up to the root, so the nearest registered body wins. A
    // Rigidbody without a record is passed over and the search goes on above it.
    for (Transform* t = col.transform(); t; t = t->parent())
        for (auto& comp : t->gameObject()->components())
            if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->rec_) return rb->rec_;
    return nullptr;
}

// Creates the record and the Bullet body, but does not put it in the world: the record starts
// dirty, and RebuildBody adds it during the next Prepare. A second call for the same body does
// nothing.
void BulletScene::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.rb = &rb;
    b.handle = rb.handle();
    b.serial = rb.serial();
    b.dynamics = &world;
    // No motion state is given; poses go in through Teleport and ApplyPendingMoves and come out in
    // WriteBack.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, &b.empty, btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    btTransform pose = PoseOf(*rb.transform());
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the interpolation pose to the world pose.
    // Left at identity, the first step would see a jump from the origin.
    b.body->setInterpolationWorldTransform(pose);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    b.body->setUserPointer(&b.link);
    b.link.body = &b;
    b.link.gameObject = rb.gameObject();
    b.link.bodyKey = nextBodyKey_++;
    b.link.moving = true;
    // Taken together with the pose above, so the first SyncBody does not see a change and teleport
    // the body.
    b.stamp = rb.transform()->changeStamp();
    b.stampOf = rb.transform();
    b.props = BodyProps::Of(rb);
    b.layer = rb.gameObject()->layer;
    rb.rec_ = &b;
    bodies.push_back(std::move(owned));
    // Colliders below that were static, or moved with a body further up, now move with this one.
    for (Collider* col : rb.gameObject()->GetComponentsInChildren<Collider>())
        if (col->rec_) Reattach(*col->rec_);
}

// The body's velocities go back to the component, where AddBody picks them up if it is registered
// again. Its colliders end up under a body further up, or become static.
void BulletScene::RemoveBody(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    if (InWorld(*b->body)) world.removeRigidBody(b->body.get());
    rb.pendingVelocity_ = FromBt(b->body->getLinearVelocity());
    rb.pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
    // Cleared before the colliders are attached again, so that FindBody passes over this body.
    rb.rec_ = nullptr;
    // A copy, because Detach erases from b->colliders. All colliders let go of the record before
    // it is freed, and look for a new owner after that.
    std::vector<ColliderRec*> orphans = b->colliders;
    for (ColliderRec* c : orphans) Detach(*c);
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    for (ColliderRec* c : orphans) Reattach(*c);
}

// Registers the collider without building anything: Attach marks it dirty, and the next Prepare
// makes its shape and object.
void BulletScene::AddCollider(Collider& col) {
    if (col.rec_) return;
    auto owned = std::make_unique<ColliderRec>();
    ColliderRec& c = *owned;
    c.collider = &col;
    c.gameObject = col.gameObject();
    c.kind = col.shapeKind();
    c.handle = col.handle();
    c.serial = col.serial();
    c.link.collider = &c;
    c.link.gameObject = col.gameObject();
    // Must be set before Attach, since NoteChanged ignores a collider that has no queue.
    c.changedQueue = &changed_;
    col.rec_ = &c;
    colliders.push_back(std::move(owned));
    Watch(c);
    Attach(c, FindBody(col));
}

void BulletScene::RemoveCollider(Collider& col, std::vector<PairEvent>& exits) {
    ColliderRec* c = col.rec_;
    if (!c) return;
    // Out of Bullet first: the body's compound may still point at this shape.
    Detach(*c);
    RemoveOwnObject(*c);
    Unwatch(*c);
    DropMaterial(*c);
    tracker.Forget(*c, &exits);
    // The record is freed below, so no pointer to it may stay in the queue.
    if (c->queued) std::erase(changed_, c);
    col.rec_ = nullptr;
    std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
}

// Takes in, once, the live components that were in the scene before this world looked. Bodies go
// first so that each collider finds its owner at once instead of being attached twice.
void BulletScene::Adopt() {
    if (adopted_ || !scene) return;
    adopted_ = true;
    for (Rigidbody* rb : scene->FindComponents<Rigidbody>())
        if (rb->live() && !rb->rec_) AddBody(*rb);
    for (Collider* col : scene->FindComponents<Collider>())
        if (col->live() && !col->rec_) AddCollider(*col);
}

// When the owner is the same, what is built stays untouched; an ordinary move of a collider ends
// here at little cost.
void BulletScene::Reattach(ColliderRec& c) {
    BodyRec* owner = FindBody(*c.collider);
    if (owner == c.body) return;
    Detach(c);
    Attach(c, owner);
}

// Expects a collider that belongs to no body. An object it had as a static is dropped, and the
// body is marked for a rebuild because its set of colliders has changed.
void BulletScene::Attach(ColliderRec& c, BodyRec* b) {
    RemoveOwnObject(c);
    c.body = b;
    MarkDirty(c);
    if (b) {
        b->colliders.push_back(&c);
        MarkBodyDirty(*b);
    }
}

void BulletScene::Detach(ColliderRec& c) {
    RemoveOwnObject(c);
    if (BodyRec* b = c.body) {
        // Comes first: it takes the body out of the world and drops the compound that may still
        // point at this collider's shape.
        MarkBodyDirty(*b);
        std::erase(b->colliders, &c);
        std::erase(b->members, &c);
    }
    c.body = nullptr;
    c.member = false;
    c.childIndex = -1;
    MarkDirty(c);
}

void BulletScene::MarkDirty(ColliderRec& c) {
    c.dirty = true;
    NoteChanged(c);
}

// A transform has room for one observer, so colliders on the same object share one link. The owner
// check keeps this world from joining a link that belongs to another one.
void BulletScene::Watch(ColliderRec& c) {
    Transform* t = c.gameObject->transform();
    auto* link = dynamic_cast<TransformLink*>(t->observer());
    if (!link || link->owner != this) {
        if (t->observer()) {
            // Someone else watches this transform: fall back to checking it every step.
            polled_.push_back(&c);
            return;
        }
        links_.push_back(std::make_unique<TransformLink>());
        link = links_.back().get();
        link->owner = this;
        t->setObserver(link);
    }
    link->colliders.push_back(&c);
    c.watch = link;
}

void BulletScene::Unwatch(ColliderRec& c) {
    std::erase(polled_, &c);
    TransformLink* link = std::exchange(c.watch, nullptr);
    if (!link) return;
    std::erase(link->colliders, &c);
    // The link stays as long as another collider uses it. The last one takes it off the transform,
    // unless something else has become the observer since, and then frees it.
    if (!link->colliders.empty()) return;
    Transform* t = c.gameObject->transform();
    if (t->observer() == link) t->setObserver(nullptr);
    std::erase_if(links_, [link](const auto& p) { return p.get() == link; });
}

// Notices when a collider is given a different material; a change of values inside the same
// material is found by PollMaterials. With no material the surface falls back to the defaults.
void BulletScene::UseMaterial(ColliderRec& c) {
    const std::shared_ptr<PhysicMaterial>& m = c.collider->material();
    if (m.get() == c.material) return;
    DropMaterial(c);
    c.material = m.get();
    c.surface = SurfaceValues::Of(c.material);
    if (m) {
        auto it = std::find_if(materials_.begin(), materials_.end(), [&](const MaterialUse& u) { return u.material == m; });
        if (it == materials_.end()) it = materials_.insert(materials_.end(), MaterialUse{m, c.surface, {}});
        it->users.push_back(&c);
    }
    ApplySurface(c);
}

void BulletScene::DropMaterial(ColliderRec& c) {
    if (!c.material) return;
    auto it = std::find_if(materials_.begin(), materials_.end(),
                           [&](const MaterialUse& u) { return u.material.get() == c.material; });
    if (it != materials_.end()) {
        std::erase(it->users, &c);
        // An entry without users is removed, so PollMaterials does not go on comparing a material
        // no collider has.
        if (it->users.empty()) materials_.erase(it);
    }
    c.material = nullptr;
}

// ------------------------------------------------------------------------------ keeping up

void BulletScene::Prepare() {
    Adopt();
    ApplyLayerChanges();
    for (ColliderRec* c : polled_)
        if (c->gameObject->transform()->changeStamp() != c->stamp) NoteChanged(*c);
    // Bodies before colliders: Place works out a collider's offset from its body's pose, which
    // must be the current one by then.
    for (auto& b : bodies) SyncBody(*b);
    SyncChangedColliders();
    PollMaterials();
    DropRefusedPairs();
    for (auto& b : bodies)
        if (b->dirty) RebuildBody(*b);
    // Last, because the work above may raise the flag again: RemoveOwnObject sets it whenever a
    // collider may have lost its object. When nothing did, the scan over all colliders is skipped.
    if (std::exchange(staticsPending_, false))
        for (auto& c : colliders)
            if (!c->body && !c->object) BuildStatic(*c);
}

void BulletScene::SyncBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    BodyProps p = BodyProps::Of(rb);
    int layer = rb.gameObject()->layer;
    // Mass and the kinematic flag change how Bullet classes the body, and the layer decides which
    // colliders are members, so these need a rebuild. Drag, gravity and frozen rotation can be set
    // in place below.
    if (p.mass != b.props.mass || p.isKinematic != b.props.isKinematic || layer != b.layer) MarkBodyDirty(b);
    bool motionChanged = !(p == b.props);
    b.props = p;
    b.layer = layer;
    if (motionChanged && !b.dirty) ApplyMotionProps(b);
    const Transform& t = *rb.transform();
    // WriteBack stores the stamp after its own writes, so a difference here means that something
    // else moved the transform. The pointer is compared too, as the stamp of another transform may
    // happen to be equal.
    if (t.changeStamp() != b.stamp || &t != b.stampOf) {
        Teleport(b, PoseOf(t));
        b.stamp = t.changeStamp();
        b.stampOf = &t;
    }
    // Which colliders form the body's shape depends on their layers.
    for (ColliderRec* c : b.colliders)
        if (c->gameObject->layer != c->inputs.layer) NoteChanged(*c);
}

// Jumps to a pose without sweeping what lies between. Setting both poses keeps a kinematic body
// from gaining velocity from the jump; a dynamic body keeps the velocity it had. Members move with
// the body's shape, while followers have objects of their own and must be placed one by one.
void BulletScene::Teleport(BodyRec& b, const btTransform& pose) {
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
    if (InWorld(*b.body)) world.updateSingleAabb(b.body.get());
    for (ColliderRec* c : b.colliders)
        if (c->object) PlaceFollower(*c);
}

void BulletScene::SyncChangedColliders() {
    // Syncing one may queue others (a collider moved to another body); go until none is left.
    while (!changed_.empty()) {
        std::vector<ColliderRec*> batch;
        batch.swap(changed_);
        // The flags are cleared before any syncing, so that a collider changed during this round
        // can enter the queue for the next one.
        for (ColliderRec* c : batch) c->queued = false;
        for (ColliderRec* c : batch) SyncCollider(*c);
    }
}

void BulletScene::SyncCollider(ColliderRec& c) {
    const Transform& t = *c.gameObject->transform();
    // The exchange stands first so that the flag is cleared whether or not the stamp differs.
    bool moved = std::exchange(c.moved, false) || t.changeStamp() != c.stamp;
    ColliderInputs in = ColliderInputs::Of(*c.collider, c.kind, *c.gameObject);
    if (moved || c.dirty || !(in == c.inputs)) ApplyColliderChanges(c, t, in, moved);
    UseMaterial(c);
}

// Does the least work that covers the change. A new centre, or a move at the same scale, only
// places the collider again; a changed shape, trigger flag or layer builds it anew, as does a
// dirty mark.
void BulletScene::ApplyColliderChanges(ColliderRec& c, const Transform& t, const ColliderInputs& in, bool moved) {
    if (moved) {
        c.stamp = t.changeStamp();
        // Comes before the dirty test below, because a change of owner marks the collider dirty
        // and so forces a new shape.
        Reattach(c);  // it may have been moved under another parent
        c.scale = t.lossyScale();
    }
    ShapeDesc desc = Describe(c.kind, in, c.scale);
    bool reshape = c.dirty || !(desc == c.desc) || in.trigger != c.inputs.trigger || in.layer != c.inputs.layer;
    bool replace = reshape || moved || !(in.center == c.inputs.center);
    // Stored before Place, which reads the centre from here.
    c.inputs = in;
    if (reshape) {
        // Has to precede the new shape: the collider's object or the body's compound still points
        // at the old one, which the assignment below frees.
        Unbuild(c);
        c.desc = desc;
        c.shape = MakeShape(desc, c.body == nullptr);
        c.link.trigger = in.trigger;
        c.dirty = false;
    }
    if (replace) Place(c, t);
}

// Materials are compared by value with the copy from the last look, once per material in use and
// not once per collider. Users are touched only when the values differ.
void BulletScene::PollMaterials() {
    for (MaterialUse& u : materials_) {
        SurfaceValues now = SurfaceValues::Of(u.material.get());
        if (now == u.values) continue;
        u.values = now;
        for (ColliderRec* c : u.users) {
            c->surface = now;
            ApplySurface(*c);
        }
    }
}

// Held until the next Prepare, so the pairs are not altered at the moment of the call.
void BulletScene::QueueLayerChange(int a, int b, bool ignore) { layerChanges_.push_back({a, b, ignore}); }

void BulletScene::ApplyLayerChanges() {
    if (layerChanges_.empty()) return;
    std::vector<LayerChange> changes;
    changes.swap(layerChanges_);
    for (const LayerChange& ch : changes) {
        if (ch.ignore) continue;  // DropRefusedPairs takes care of newly ignored pairs
        // Re-made proxies are paired again through the filter; without this, objects already
        // overlapping would never meet again.
        btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const ObjectLink* l = LinkOf(objects[i]);
            if (!l || (l->layer() != ch.a && l->layer() != ch.b)) continue;
            world.refreshBroadphaseProxy(objects[i]);
            objects[i]->activate();
        }
    }
}

void BulletScene::DropRefusedPairs() {
    // The filter only sees pairs as they are made; layers may have changed since. Only pairs
    // of overlapping bounds exist, so this is cheap.
    RefusedPairs refused(filter);
    world.getPairCache()->processAllOverlappingPairs(&refused, &dispatcher);
}

// For a change of the world's gravity. Dirty bodies are left out because RebuildBody applies the
// same properties to them later.
void BulletScene::ReapplyGravity() {
    for (auto& b : bodies)
        if (!b->dirty) ApplyMotionProps(*b);
}

// ------------------------------------------------------------------------------ building

void BulletScene::Place(ColliderRec& c, const Transform& t) {
    btTransform pose = ToBt(t.TransformPoint(c.inputs.center), t.rotation());
    if (!c.body) {
        c.place = pose;
        if (c.object) {
            c.object->setWorldTransform(pose);
            if (InWorld(*c.object)) {
                world.updateSingleAabb(c.object.get());
                WakeTouching(c.object.get());
            }
        }
        return;
    }
    // The collider's pose as seen from the body. With an unrotated body at (10, 0, 0) and the
    // collider at (10, 1, 0) this is (0, 1, 0), and it stays so when both move to x = 15; that is
    // why a moving body costs its colliders nothing past the comparison below.
    btTransform offset = c.body->body->getWorldTransform().inverseTimes(pose);
    bool changed = !NearlyEqual(offset, c.place);
    c.place = offset;
    // A dirty body has no shape to adjust; RebuildBody will use the place just stored.
    if (!changed || c.body->dirty) return;
    if (c.object) {
        PlaceFollower(c);
    } else if (c.member && c.body->compound) {
        // The last argument recomputes the compound's bounds, which the broadphase update below
        // depends on.
        c.body->compound->updateChildTransform(c.childIndex, offset, true);
        if (InWorld(*c.body->body)) world.updateSingleAabb(c.body->body.get());
    } else if (c.member) {
        MarkBodyDirty(*c.body);  // a single shape without offset becomes a compound
    }
}

// Needs both a body and an object of its own. Calling it again without a move changes nothing.
void BulletScene::PlaceFollower(ColliderRec& c) {
    c.object->setWorldTransform(c.body->body->getWorldTransform() * c.place);
    if (InWorld(*c.object)) world.updateSingleAabb(c.object.get());
}

void BulletScene::ApplySurface(ColliderRec& c) {
    c.link.surface = c.surface;
    if (c.object) {
        c.object->setFriction(c.surface.friction);
        c.object->setRestitution(c.surface.bounciness);
        RefreshManifoldSurfaces(c.object.get());
    }
    BodyRec* b = c.body;
    // A body has one surface for its whole shape, taken from its first member. With members of ice
    // and rubber in that order, the body slides like ice, and a change to the rubber has no effect
    // here.
    if (c.member && b && !b->members.empty() && b->members.front() == &c) {
        b->link.surface = c.surface;
        b->body->setFriction(c.surface.friction);
        b->body->setRestitution(c.surface.bounciness);
        RefreshManifoldSurfaces(b->body.get());
    }
}

void BulletScene::RefreshManifoldSurfaces(const btCollisionObject* o) {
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

// Strips the body down to the empty shape and takes it out of the world until RebuildBody runs. It
// may be called several times before that. Followers keep their objects.
void BulletScene::MarkBodyDirty(BodyRec& b) {
    if (InWorld(*b.body)) {
        // Before the removal, since the contacts that tell what touches the body go away with it.
        WakeTouching(b.body.get());
        world.removeRigidBody(b.body.get());
    }
    // The body must let go of the compound before the next line frees it.
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    for (ColliderRec* m : b.members) {
        m->member = false;
        m->childIndex = -1;
    }
    b.members.clear();
    b.dirty = true;
}

// Takes away a static or follower object but keeps the shape, so the object can be built again
// from it.
void BulletScene::RemoveOwnObject(ColliderRec& c) {
    staticsPending_ = true;  // it may have to be built again as a static collider
    if (!c.object) return;
    if (InWorld(*c.object)) {
        WakeTouching(c.object.get());
        world.removeCollisionObject(c.object.get());
    }
    c.object.reset();
}

void BulletScene::WakeTouching(const btCollisionObject* o) {
    // Bullet never wakes a body whose support moves or goes away; it would hang in the air.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

void BulletScene::Unbuild(ColliderRec& c) {
    RemoveOwnObject(c);
    // Even a collider that is no member now may become one, through a new layer or by no longer
    // being a trigger, so the body is rebuilt as well.
    if (c.body) MarkBodyDirty(*c.body);
}

void BulletScene::ApplyMotionProps(BodyRec& b) {
    btRigidBody& body = *b.body;
    const BodyProps& p = b.props;
    bool gravity = p.useGravity && !p.isKinematic;
    int flags = body.getFlags();
    // Without this flag Bullet would write the world's gravity over the zero below when the body
    // is added to the world.
    body.setFlags(gravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity ? world.getGravity() : btVector3(0, 0, 0));
    body.setAngularFactor(p.freezeRotation ? 0 : 1);
    // The zero factor stops new spin; spin the body already has must be cleared separately.
    if (p.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    // The damping is worked out for the length of the fixed step and matches the drag at that
    // length.
    body.setDamping(DampingFor(p.drag, Time::fixedDeltaTime), DampingFor(p.angularDrag, Time::fixedDeltaTime));
    body.activate(true);
}

// Splits the body's colliders: those that are not triggers and share its layer become members, and
// the rest are left for EnsureFollower. Expects an empty member list and up-to-date places, and
// does not own the shapes it combines.
btCollisionShape* BulletScene::BuildBodyShape(BodyRec& b) {
    for (ColliderRec* c : b.colliders) {
        c->member = !c->trigger() && c->layer() == (b.layer & 31);
        if (c->member) {
            // It may have been a follower until now; as a member it must not be in the world a
            // second time.
            RemoveOwnObject(*c);
            b.members.push_back(c);
        }
    }
    if (b.members.empty()) return &b.empty;
    // One collider without offset is the body's shape itself; anything else is a compound.
    if (b.members.size() == 1 && NearlyEqual(b.members[0]->place, btTransform::getIdentity()))
        return b.members[0]->shape.get();
    // Above eight children the compound gets a bounding tree, so a test need not visit each child.
    // Children are added in member order, because ColliderOf turns a child index straight into a
    // member.
    b.compound = std::make_unique<btCompoundShape>(b.members.size() > 8, static_cast<int>(b.members.size()));
    for (size_t i = 0; i < b.members.size(); ++i) {
        b.compound->addChildShape(b.members[i]->place, b.members[i]->shape.get());
        b.members[i]->childIndex = static_cast<int>(i);
    }
    return b.compound.get();
}

void BulletScene::RebuildBody(BodyRec& b) {
    MarkBodyDirty(b);
    btCollisionShape* shape = BuildBodyShape(b);
    const BodyProps& p = b.props;
    btRigidBody& body = *b.body;
    // Bullet takes mass 0 to mean a body that forces do not move, right for a kinematic one. The
    // lower limit keeps a dynamic body with mass 0 or less dynamic.
    float mass = p.isKinematic ? 0 : std::max(p.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
        if (shape == &b.empty)
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    body.setCollisionShape(shape);
    // Both flags are cleared first, so a body that was kinematic before does not stay so.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    body.setCollisionFlags(p.isKinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    ApplyMotionProps(b);

    b.link.dynamic = !p.isKinematic;
    b.link.solid = !b.members.empty();
    b.link.surface = b.members.empty() ? SurfaceValues{} : b.members.front()->surface;
    body.setFriction(b.link.surface.friction);
    body.setRestitution(b.link.surface.bounciness);
    // Group and mask let everything through; the layer filter decides about pairs.
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // After adding, because Bullet puts a zero-mass body to sleep as it is added, and a sleeping
    // kinematic body would get no velocity from its moves. Forcing is needed since the ordinary
    // setter does not leave DISABLE_DEACTIVATION, which a formerly kinematic body still has.
    body.forceActivationState(p.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body.setDeactivationTime(0);
    b.dirty = false;

    // Followers come last: they need the member split made above.
    for (ColliderRec* c : b.colliders)
        if (!c->member) EnsureFollower(b, *c);
}

// Needs a shape already built and a place already set. Bullet keeps raw pointers to the shape and
// the link, both held in the record, so the object must be removed before either goes.
void BulletScene::AddOwnObject(ColliderRec& c, int flags, int activation) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserPointer(&c.link);
    // Bullet still finds contacts for a trigger but does not push anything apart.
    if (c.trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.surface.friction);
    c.object->setRestitution(c.surface.bounciness);
    c.object->setWorldTransform(c.body ? c.body->body->getWorldTransform() * c.place : c.place);
    world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    c.object->forceActivationState(activation);
}

// Gives a collider outside the body's shape an object that travels with it. The shared bodyKey
// keeps it from pairing with its own body, and an object that is already there is just placed
// again.
void BulletScene::EnsureFollower(BodyRec& b, ColliderRec& c) {
    c.link.body = &b;
    c.link.bodyKey = b.link.bodyKey;
    c.link.moving = true;
    c.link.dynamic = false;
    c.link.solid = true;
    if (!c.object) AddOwnObject(c, btCollisionObject::CF_KINEMATIC_OBJECT, DISABLE_DEACTIVATION);
    PlaceFollower(c);
}

// The link is reset in full, since the collider may have been a follower before.
void BulletScene::BuildStatic(ColliderRec& c) {
    c.link.body = nullptr;
    c.link.bodyKey = 0;
    c.link.moving = false;
    c.link.dynamic = false;
    c.link.solid = true;
    // Asleep, static objects cost nothing per step; moving one re-bounds it explicitly.
    AddOwnObject(c, btCollisionObject::CF_STATIC_OBJECT, ISLAND_SLEEPING);
}

// ------------------------------------------------------------------------------ stepping

void BulletScene::Step(float dt) {
    // Prepare comes first so that moves and sweeps work on current shapes and layers.
    Prepare();
    ApplyPendingMoves();
    // Kept because the solver overwrites the velocities during the step.
    for (auto& b : bodies) b->velocityBeforeStep = b->body->getLinearVelocity();
    // With 0 substeps Bullet takes a single step of exactly dt instead of cutting the time into
    // fixed steps of its own.
    world.stepSimulation(dt, 0);
    WriteBack();
}

void BulletScene::ApplyPendingMoves() {
    for (auto& owned : bodies) {
        BodyRec& b = *owned;
        if (!b.hasMovePosition && !b.hasMoveRotation) continue;
        // Starts from the current pose, so a request for position alone keeps the rotation, and
        // the other way round.
        btTransform x = b.body->getWorldTransform();
        if (b.hasMovePosition) x.setOrigin(b.movePosition);
        if (b.hasMoveRotation) x.setRotation(b.moveRotation);
        b.hasMovePosition = b.hasMoveRotation = false;
        if (InWorld(*b.body)) SweepTriggers(b, b.body->getWorldTransform(), x);
        b.body->setWorldTransform(x);
        // A kinematic body gets its velocity from where it was to where it goes; a dynamic one
        // just starts the step from there, its own velocity unchanged.
        if (!b.props.isKinematic) b.body->setInterpolationWorldTransform(x);
        b.body->activate(true);
        if (InWorld(*b.body)) world.updateSingleAabb(b.body.get());
        // Makes WriteBack copy the pose even for a kinematic body, which it otherwise leaves out.
        b.movedThisStep = true;
    }
}

namespace {

// Every trigger a collider's shape meets on its way, whatever the first one.
struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
    TriggerSweep(const ColliderRec& m, const LayerFilter& f) : moving(m), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectLink* l = LinkOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        // A member is filtered by its body's link, a collider with an object of its own by its own
        // link, the same as for ordinary pairs.
        return l && l->trigger && filter.Allows(moving.member ? moving.body->link : moving.link, *l);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // For a compound, Bullet reports the child as the "triangle index".
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        if (const ObjectLink* l = LinkOf(r.m_hitCollisionObject))
            if (ColliderRec* c = ColliderOf(*l, r.m_hitCollisionObject, child); c && c->trigger()) met.push_back(c);
        return m_closestHitFraction;  // unchanged: the sweep goes on to the end
    }
    const ColliderRec& moving;
    const LayerFilter& filter;
    std::vector<ColliderRec*> met;
};

// How deep the body is along `dir` (a unit vector): moved farther than that in one step, it can
// step over a trigger without ever overlapping it.
float DepthAlong(const btRigidBody& body, const btVector3& dir) {
    btVector3 lo, hi;
    body.getAabb(lo, hi);
    btVector3 size = hi - lo;
    // The extent of the body's bounds along dir. For bounds of 1 x 2 x 1, dir (1, 0, 0) gives 1
    // and dir (0.6, 0.8, 0) gives 0.6 + 1.6 = 2.2.
    return std::abs(dir.x()) * size.x() + std::abs(dir.y()) * size.y() + std::abs(dir.z()) * size.z();
}

}  // namespace

void BulletScene::SweepTriggers(BodyRec& b, const btTransform& from, const btTransform& to) {
    btVector3 move = to.getOrigin() - from.getOrigin();
    float length = move.length();
    // The zero test also guards the division. A body 1 deep that moves 0.5 is left to the ordinary
    // overlap test; one that moves 3 is swept.
    if (length <= 0 || length <= DepthAlong(*b.body, move / length)) return;
    for (ColliderRec* c : b.colliders) {
        // The cast below is valid for convex shapes only. Boxes attached to a body are built
        // whole, so they pass; the pieced ones are made for static colliders.
        if (c->trigger() || !c->shape || !c->shape->isConvex()) continue;
        TriggerSweep sweep(*c, filter);
        // Sweeps the collider's own pose, not the body's, so one mounted off centre covers the
        // path it really takes.
        world.convexSweepTest(static_cast<const btConvexShape*>(c->shape.get()), from * c->place, to * c->place, sweep);
        for (ColliderRec* t : sweep.met) tracker.NoteSwept(*c, *t);
    }
}

// Copies simulated poses to the transforms, for bodies that were moved on request and for dynamic
// ones that are awake. Sleeping bodies are skipped, which leaves their transforms and stamps
// untouched.
void BulletScene::WriteBack() {
    writingBack = true;
    for (auto& owned : bodies) {
        BodyRec& b = *owned;
        bool moved = b.movedThisStep || (!b.props.isKinematic && b.body->isActive());
        b.movedThisStep = false;
        if (!moved || !InWorld(*b.body)) continue;
        const btTransform& x = b.body->getWorldTransform();
        Transform& t = *b.rb->transform();
        t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
        // Read after the write, so the next SyncBody does not take this pose for a teleport.
        b.stamp = t.changeStamp();
        // Moving the body moved its colliders' transforms too; that was not game code.
        for (ColliderRec* c : b.colliders) {
            c->stamp = c->gameObject->transform()->changeStamp();
            if (c->object) PlaceFollower(*c);
        }
    }
    writingBack = false;
}

}  // namespace engine::physics_detail
