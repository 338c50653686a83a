// Collider: the base of the shapes a physics world knows. A collider on an object with a
// Rigidbody, or on any descendant of one, moves with that body (one compound body); any other
// collider is static and follows its transform when game code moves it.
#pragma once

#include "engine/math/Bounds.hpp"

#include <memory>

#include "engine/physics/PhysicMaterial.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderRec;
}

enum class ColliderShape { Box, Sphere, Capsule };


class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Offset of the shape in the object's local space.
    Vec3 center{};
    // A trigger reports OnTriggerEnter/Stay/Exit and lets everything through.
    bool isTrigger = false;
    // Shared surface values; null means the default material (friction 0.6, no bounce).
    std::shared_ptr<PhysicMaterial> material;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box (a point at the transform while not in a physics world).
    Bounds bounds() const;

    virtual ColliderShape shapeKind() const = 0;
    // In a physics world right now (enabled, active, and the scene has a world).
    bool simulated() const { return rec_ != nullptr; }

    void Reflect(Fields& f) override;
    void OnCopied(const Component& source) override;

private:
    friend class PhysicsWorld;
    physics_detail::ColliderRec* rec_ = nullptr;
    PhysicMaterialRef materialRef_;
};

}  // namespace engine
