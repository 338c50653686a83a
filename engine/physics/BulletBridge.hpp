// Internal to engine/physics: what the physics world keeps per body and per collider, and the
// conversions between our math types and Bullet's. Nothing outside engine/physics includes it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/Quat.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicMaterial.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Handle.hpp"

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
// The unscaled world pose of a transform.
btTransform PoseOf(const Transform& t);
bool NearlyEqual(const btTransform& a, const btTransform& b);

struct BodyRec;
struct ColliderRec;

// Surface values as the solver sees them.
struct SurfaceValues {
    float friction = 0.6f;
    float bounciness = 0;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
    bool operator==(const SurfaceValues&) const = default;
    static SurfaceValues Of(const PhysicMaterial* m);
};

// What a Bullet collision object stands for; set as its user pointer. The layer filter, the
// contact tracker and the queries read it.
struct ObjectLink {
    BodyRec* body = nullptr;          // the body this object is, or follows
    ColliderRec* collider = nullptr;  // the collider of an object of its own; null for a body
    // Whose layer counts, read when needed: game code may change it at any time.
    const GameObject* gameObject = nullptr;
    uint32_t bodyKey = 0;  // objects of one body share it and never pair with each other
    bool moving = false;   // belongs to a rigid body, dynamic or kinematic
    bool dynamic = false;  // a dynamic body's own shape (gets contact response)
    bool trigger = false;
    bool solid = true;  // false for a body without any collider shape
    SurfaceValues surface;
    int layer() const { return gameObject ? gameObject->layer & 31 : 0; }
};

inline ObjectLink* LinkOf(const btCollisionObject* o) {
    return o ? static_cast<ObjectLink*>(o->getUserPointer()) : nullptr;
}

// A collider's shape as built: kind and world-scaled dimensions.
struct ShapeDesc {
    ColliderShape kind = ColliderShape::Box;
    Vec3 dims;  // box: half extents; sphere: (radius, 0, 0); capsule: (radius, total height, 0)
    bool operator==(const ShapeDesc&) const = default;
};

// A collider's own fields, exactly as game code or a template left them. Compared each step
// with the last build's copy: cheaper than describing the shape again.
struct ColliderInputs {
    Vec3 center;
    Vec3 params;  // box: size; sphere: (radius, 0, 0); capsule: (radius, height, 0)
    int layer = 0;
    bool trigger = false;
    bool operator==(const ColliderInputs&) const = default;
    static ColliderInputs Of(const Collider& c, ColliderShape kind, const GameObject& go);
};
ShapeDesc Describe(ColliderShape kind, const ColliderInputs& in, const Vec3& lossyScale);
// Bullet's convex tests against a box work on its corners: along a box much longer than what
// touches it they lose the precision to tell its faces apart (a runner standing on a 320 m road got
// contacts from below and was pulled down). A static box longer than kMaxBoxPiece on any side is
// therefore built of equal pieces no longer than that. Boxes in a body's shape stay whole: a body's
// compound numbers its colliders by child, which pieces would upset.
constexpr float kMaxBoxPiece = 40;
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, bool isStatic);

struct TransformLink;

struct ColliderRec {
    Collider* collider = nullptr;
    const GameObject* gameObject = nullptr;
    ColliderShape kind = ColliderShape::Box;
    Handle handle;
    uint64_t serial = 0;
    BodyRec* body = nullptr;  // attached moving body; null when static
    // Either part of the body's shape (member), or an object of its own: a static collider, or a
    // "follower" of a body (a trigger, or a collider on another layer than its body).
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;
    ObjectLink link;
    int childIndex = -1;  // in the body's compound, when a member
    bool member = false;
    // Static: world pose of the shape. Attached: pose relative to the body.
    btTransform place = btTransform::getIdentity();

    // What the build was made from, compared when something may have changed.
    ColliderInputs inputs;
    ShapeDesc desc;
    Vec3 scale{1, 1, 1};
    uint64_t stamp = 0;
    const PhysicMaterial* material = nullptr;
    SurfaceValues surface;
    bool dirty = true;

    // Changes (its fields, its transform) queue it here, to be looked at before the next step.
    std::vector<ColliderRec*>* changedQueue = nullptr;
    bool queued = false;
    bool moved = false;  // its transform reported a change (stamps of a replaced transform may repeat)
    TransformLink* watch = nullptr;  // null: its transform is polled instead

    bool trigger() const { return inputs.trigger; }
    int layer() const { return inputs.layer & 31; }
};

// Puts a collider on its world's queue of things to look at before the next step.
void NoteChanged(ColliderRec& c);

// The body's properties as last applied to Bullet.
struct BodyProps {
    float mass = 1, drag = 0, angularDrag = 0;
    bool useGravity = true, isKinematic = false, freezeRotation = false;
    bool operator==(const BodyProps&) const = default;
    static BodyProps Of(const Rigidbody& rb);
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Handle handle;
    uint64_t serial = 0;
    btDiscreteDynamicsWorld* dynamics = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    ObjectLink link;
    std::vector<ColliderRec*> colliders;  // every attached collider, in order of attachment
    std::vector<ColliderRec*> members;    // those forming the body's shape, in child order
    bool inWorld = false;
    bool dirty = true;
    BodyProps props;
    int layer = 0;
    uint64_t stamp = 0;
    const Transform* stampOf = nullptr;  // the transform the stamp belongs to
    // Set by MovePosition / MoveRotation, applied just before the step.
    bool hasMovePosition = false, hasMoveRotation = false;
    btVector3 movePosition;
    btQuaternion moveRotation;
    bool movedThisStep = false;
    btVector3 velocityBeforeStep{0, 0, 0};
};

// World pose of a collider's shape (static or attached).
btTransform WorldPlacement(const ColliderRec& c);
// The collider a collision object stands for; for a body's compound, its child `childIndex`.
ColliderRec* ColliderOf(const ObjectLink& link, const btCollisionObject* object, int childIndex);
inline bool InWorld(const btCollisionObject& o) { return o.getBroadphaseHandle() != nullptr; }

}  // namespace engine::physics_detail
