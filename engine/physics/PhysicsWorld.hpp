// PhysicsWorld: the scene system that simulates a scene's rigid bodies and colliders (over
// Bullet). Add one to each scene that needs physics; a fresh world per scene keeps replays
// identical.
//
// Each fixed step (Phase::FixedPhysics), in this order:
//  1. changes made by game code are carried over: components enabled or disabled, Rigidbody
//     fields, collider setters, moved transforms (bodies are teleported, static colliders
//     moved), layers, values of shared materials. Queries carry them over first too. Static
//     colliders cost nothing per step while nothing changes: their transforms report moves.
//  2. pending MovePosition / MoveRotation are applied; a body moved farther than it is deep also
//     meets the triggers its shapes sweep through on the way (one passed whole is entered and
//     stayed in at this step, and left at the next);
//  3. one Bullet step of the fixed time step, gravity (0, -9.81, 0);
//  4. each moving body's pose is written back to its transform;
//  5. contact begins and trigger enter/stay/exit are delivered to the components of each
//     collider's object and of its body's object. Callbacks may destroy, disable or move
//     anything: the events were copied first, and each call checks that both sides still exist.
// A collider that is disabled, deactivated or destroyed leaves at once; the triggers it was in
// get OnTriggerExit right then.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/PhysicMaterial.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

namespace physics_detail {
struct PairEvent;
}

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

// One collider's shape, for a debug view.
struct DebugShape {
    ColliderShape kind = ColliderShape::Box;
    Mat4 world;  // position and rotation of the shape, no scale
    // Box: full edge lengths; sphere: (radius, radius, radius); capsule: (radius, total height, radius).
    Vec3 size;
    bool isTrigger = false;
};

class PhysicsWorld final : public SceneSystem {
public:
    static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

    explicit PhysicsWorld(Scene* scene = nullptr);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, added to it if it has none yet.
    static PhysicsWorld& Of(Scene& scene);

    void Run(Scene& scene, Phase phase) override;
    void OnComponentLive(Component& c, bool live) override;
    void OnComponentRemoved(Component& c) override;

    // One fixed step (Run calls it in Phase::FixedPhysics).
    void Step();

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Layers 0..31. Takes effect at the next step, for pairs already touching too.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The closest collider along the ray on a layer of `layerMask`, triggers only if asked.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit = nullptr, bool hitTriggers = false);
    // Every collider on a layer of `layerMask` touching the sphere, once each, in creation order.
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, uint32_t layerMask = Layers::Everything,
                                         bool hitTriggers = false);

    std::vector<DebugShape> DebugShapes();

    // This world's own material of that name, made with default values on first use: what a game
    // changes in it (the runner's grip) changes nothing in another world, another game's.
    std::shared_ptr<PhysicMaterial> NamedMaterial(std::string_view name);

    // Counts of what is registered (for tests and diagnostics).
    size_t bodyCount() const;
    size_t colliderCount() const;

private:
    struct Impl;
    // Delivers events with the checks above; exits of a collider that just left skip the
    // "still in the world" test for it.
    void Dispatch(std::vector<physics_detail::PairEvent>& events, bool removalExits);
    void Deliver(physics_detail::PairEvent& e, bool removalExit);
    void DispatchDeferredExits();
    std::unique_ptr<Impl> impl_;
    PhysicMaterial::Library materials_;
};

// Makes the physics components known to templates by name: "Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider".
void RegisterPhysicsComponents();

}  // namespace engine
