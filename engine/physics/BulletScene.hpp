// Internal to engine/physics: Bullet's world and our records for one scene, kept in step with
// the components. Static colliders cost nothing per step: their transforms report changes
// (TransformObserver), their setters queue them, their shared materials are checked once per
// material, and layers are read when pairs are made or checked. Bodies, being few, are polled.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/BulletBridge.hpp"
#include "engine/physics/ContactTracker.hpp"
#include "engine/physics/LayerFilter.hpp"

namespace engine {
class Scene;
}

namespace engine::physics_detail {

class BulletScene;

// Watches one transform for the colliders on it.
struct TransformLink final : TransformObserver {
    BulletScene* owner = nullptr;
    std::vector<ColliderRec*> colliders;
    void OnTransformChanged(Transform& t) override;
};

// A shared material in use, with the values last handed to Bullet.
struct MaterialUse {
    std::shared_ptr<PhysicMaterial> material;  // kept alive until no collider uses it
    SurfaceValues values;
    std::vector<ColliderRec*> users;
};

class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    Scene* scene = nullptr;
    // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms (4.4 MB,
    // zeroed at start); a course has a few hundred pairs at most, of which a few dozen touch
    // (41 at most over a 2,700 s session; a manifold is 880 bytes), and past the pools Bullet
    // allocates from the heap, so smaller pools change nothing but the memory held.
    static btDefaultCollisionConstructionInfo PoolSizes();
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    ContactTracker tracker;
    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    bool writingBack = false;  // our own pose updates are not changes made by game code

    // --- registration (components becoming live or leaving)
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddCollider(Collider& col);
    // Out of Bullet and forgotten; appends the exits of the triggers it was in.
    void RemoveCollider(Collider& col, std::vector<PairEvent>& exits);
    // Components that went live before the world was added to the scene.
    void Adopt();

    // Carries every change made by game code over to Bullet (before a step or a query).
    void Prepare();
    // One fixed step: moves, Bullet's step, poses written back.
    void Step(float dt);

    void QueueLayerChange(int a, int b, bool ignore);
    void ReapplyGravity();

private:
    struct LayerChange {
        int a, b;
        bool ignore;
    };

    BodyRec* FindBody(const Collider& col) const;
    void Reattach(ColliderRec& c);
    void Attach(ColliderRec& c, BodyRec* b);
    void Detach(ColliderRec& c);
    void MarkDirty(ColliderRec& c);
    void Watch(ColliderRec& c);
    void Unwatch(ColliderRec& c);
    void UseMaterial(ColliderRec& c);
    void DropMaterial(ColliderRec& c);

    void SyncBody(BodyRec& b);
    void SyncChangedColliders();
    void SyncCollider(ColliderRec& c);
    void ApplyColliderChanges(ColliderRec& c, const Transform& t, const ColliderInputs& in, bool moved);
    void PollMaterials();
    void ApplyLayerChanges();
    void DropRefusedPairs();

    void MarkBodyDirty(BodyRec& b);
    void Unbuild(ColliderRec& c);
    void RemoveOwnObject(ColliderRec& c);
    void WakeTouching(const btCollisionObject* o);
    void RebuildBody(BodyRec& b);
    btCollisionShape* BuildBodyShape(BodyRec& b);
    void BuildStatic(ColliderRec& c);
    void EnsureFollower(BodyRec& b, ColliderRec& c);
    void AddOwnObject(ColliderRec& c, int flags, int activation);
    void Place(ColliderRec& c, const Transform& t);
    void PlaceFollower(ColliderRec& c);
    void ApplyMotionProps(BodyRec& b);
    void ApplySurface(ColliderRec& c);
    void RefreshManifoldSurfaces(const btCollisionObject* o);
    void Teleport(BodyRec& b, const btTransform& pose);

    void ApplyPendingMoves();
    // A body moved farther in one step than it is deep could pass a trigger without overlapping it
    // before or after: the triggers its shapes meet on the way count as touched in this step.
    void SweepTriggers(BodyRec& b, const btTransform& from, const btTransform& to);
    void WriteBack();

    std::vector<ColliderRec*> changed_;
    std::vector<ColliderRec*> polled_;  // colliders whose transform another observer watches
    std::vector<std::unique_ptr<TransformLink>> links_;
    std::vector<MaterialUse> materials_;
    std::vector<LayerChange> layerChanges_;
    uint32_t nextBodyKey_ = 1;
    bool adopted_ = false;
    bool staticsPending_ = false;
};

}  // namespace engine::physics_detail
