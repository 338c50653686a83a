/*
 * Turns colliders, rigid bodies and materials into plain values that can be compared, builds
 * Bullet shapes from them, and maps Bullet objects back to colliders. A collider goes through
 * ColliderInputs::Of, then Describe, which applies the scale and clamps, then MakeShape, which
 * relies on those clamps. NoteChanged fills the queue that starts this path again. The remaining
 * helpers work out poses and find the collider behind a collision object.
 */
#include "engine/physics/BulletBridge.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace engine::physics_detail {

namespace {
// Degenerate shapes make the narrow phase misbehave; nothing thinner than a millimetre.
constexpr float kMinDimension = 1e-3f;

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// At least one piece. The small slack stops a rounding error just above a whole multiple from
// adding a piece: half 160 gives 320 / 40 = 8 pieces, half 20.5 gives 41 / 40 and so 2.
int PiecesAlong(float half) { return std::max(1, static_cast<int>(std::ceil(2 * half / kMaxBoxPiece - 1e-4f))); }

// One long box as a grid of equal boxes side by side; every child is the same piece.
class PiecedBox final : public btCompoundShape {
public:
    PiecedBox(const Vec3& half, int nx, int ny, int nz)
        : btCompoundShape(true, nx * ny * nz), piece_(btVector3(half.x / nx, half.y / ny, half.z / nz)) {
        const btVector3 size = piece_.getHalfExtentsWithMargin() * 2;
        // Centre of the corner piece. With half.x 160 and nx 8, size.x is 40 and the centres run
        // from -140 to 140, so the outer faces land on -160 and 160.
        const btVector3 first = -ToBt(half) + size * 0.5f;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                for (int k = 0; k < nz; ++k) {
                    btTransform at = btTransform::getIdentity();
                    at.setOrigin(first + btVector3(size.x() * i, size.y() * j, size.z() * k));
                    addChildShape(at, &piece_);
                }
    }

private:
    btBoxShape piece_;
};

std::unique_ptr<btCollisionShape> MakeBox(const Vec3& half, bool isStatic) {
    int nx = PiecesAlong(half.x), ny = PiecesAlong(half.y), nz = PiecesAlong(half.z);
    if (!isStatic || nx * ny * nz == 1) return std::make_unique<btBoxShape>(ToBt(half));
    return std::make_unique<PiecedBox>(half, nx, ny, nz);
}
}  // namespace

btTransform PoseOf(const Transform& t) { return ToBt(t.position(), t.rotation()); }

// Positions are compared by squared distance. q and -q are the same rotation, so it is the
// absolute value of the dot product that must be close to 1.
bool NearlyEqual(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < eps;
}

SurfaceValues SurfaceValues::Of(const PhysicMaterial* m) {
    if (!m) return {};
    return {m->dynamicFriction, m->bounciness, m->frictionCombine, m->bounceCombine};
}

BodyProps BodyProps::Of(const Rigidbody& rb) {
    return {rb.mass, rb.drag, rb.angularDrag, rb.useGravity, rb.isKinematic, rb.freezeRotation};
}

// Negative sizes and mirrored scales count by their absolute value. Box size (2, -1, 4) at scale
// (1, 2, 0) gives half extents (1, 1, 0), and the zero is raised to kMinDimension. A sphere cannot
// stretch, so it takes the largest axis scale.
ShapeDesc Describe(ColliderShape kind, const ColliderInputs& in, const Vec3& lossyScale) {
    Vec3 s = Abs(lossyScale);
    switch (kind) {
        case ColliderShape::Box: {
            Vec3 half = Vec3::Scale(Abs(in.params), s) * 0.5f;
            return {ColliderShape::Box, Vec3::Max(half, {kMinDimension, kMinDimension, kMinDimension})};
        }
        case ColliderShape::Sphere: {
            float r = std::fabs(in.params.x) * std::max({s.x, s.y, s.z});
            return {ColliderShape::Sphere, {std::max(r, kMinDimension), 0, 0}};
        }
        case ColliderShape::Capsule: {
            float r = std::max(std::fabs(in.params.x) * std::max(s.x, s.z), kMinDimension);
            // At least two radii, so the straight part MakeShape derives is not negative: radius
            // 0.5 and height 0.5 at scale 1 give height 1, a plain ball.
            float h = std::max(std::fabs(in.params.y) * s.y, 2 * r);
            return {ColliderShape::Capsule, {r, h, 0}};
        }
    }
    return {};
}

// The queued flag keeps a collider from entering the queue twice; whoever empties the queue must
// clear it, or later changes are lost.
void NoteChanged(ColliderRec& c) {
    if (c.queued || !c.changedQueue) return;
    c.queued = true;
    c.changedQueue->push_back(&c);
}

ColliderInputs ColliderInputs::Of(const Collider& c, ColliderShape kind, const GameObject& go) {
    ColliderInputs in;
    in.center = c.center();
    in.layer = go.layer;
    in.trigger = c.isTrigger();
    switch (kind) {
        case ColliderShape::Box: in.params = static_cast<const BoxCollider&>(c).size(); break;
        case ColliderShape::Sphere: in.params = {static_cast<const SphereCollider&>(c).radius(), 0, 0}; break;
        case ColliderShape::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            in.params = {cap.radius(), cap.height(), 0};
            break;
        }
    }
    return in;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& d, bool isStatic) {
    switch (d.kind) {
        case ColliderShape::Box: return MakeBox(d.dims, isStatic);
        case ColliderShape::Sphere: return std::make_unique<btSphereShape>(d.dims.x);
        // Bullet's capsule height is the straight part between the caps.
        case ColliderShape::Capsule: return std::make_unique<btCapsuleShape>(d.dims.x, d.dims.y - 2 * d.dims.x);
    }
    return nullptr;
}

btTransform WorldPlacement(const ColliderRec& c) {
    if (c.body) return c.body->body->getWorldTransform() * c.place;
    return c.place;
}

// An object of its own names its collider directly. A body answers by child index when its shape
// is the compound, otherwise with its first member; a body without members, or an index out of
// range, gives null.
ColliderRec* ColliderOf(const ObjectLink& link, const btCollisionObject* object, int childIndex) {
    if (link.collider) return link.collider;
    BodyRec* b = link.body;
    if (!b || b->members.empty()) return nullptr;
    // Only compound shapes number their children; elsewhere the index means nothing.
    if (b->compound && object->getCollisionShape() == b->compound.get()) {
        if (childIndex < 0 || childIndex >= static_cast<int>(b->members.size())) return nullptr;
        return b->members[childIndex];
    }
    return b->members.front();
}

}  // namespace engine::physics_detail
