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
class BulletScene;
struct ColliderRec;
}

enum class ColliderShape { Box, Sphere, Capsule };


class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    // Offset of the shape in the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // A trigger reports OnTriggerEnter/Stay/Exit and lets everything through.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Shared surface values; null means the default material (friction 0.6, no bounce). Values
    // changed in the shared material reach every collider using it at the next step.
    const std::shared_ptr<PhysicMaterial>& material() const { return material_; }
    void setMaterial(std::shared_ptr<PhysicMaterial> m);

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box (a point at the transform while not in a physics world).
    Bounds bounds() const;
    // In a physics world right now (enabled, active, and the scene has a world).
    bool simulated() const { return rec_ != nullptr; }

    virtual ColliderShape shapeKind() const = 0;

    // Fields written through Reflect (templates, copies) are taken in when the collider joins a
    // world; later changes go through the setters.
    void Reflect(Fields& f) override;
    void OnCopied(const Component& source) override;

protected:
    // A field of the shape changed: the world rebuilds it at its next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class physics_detail::BulletScene;
    Vec3 center_{};
    bool isTrigger_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    physics_detail::ColliderRec* rec_ = nullptr;
    PhysicMaterialRef materialRef_;
};

}  // namespace engine
