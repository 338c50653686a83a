/*
 * Gives colliders their shared fields and answers questions about them from two sources: the
 * physics record `rec_` while in a world, the transform hierarchy otherwise. Setters store the
 * value, then go through ShapeChanged, which notes the change on the record. Without a record the
 * collider just keeps the value.
 */
#include "engine/physics/Collider.hpp"

#include "engine/physics/BulletBridge.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

// The reference holds the address of `material_`, so resolving a path writes straight into this
// collider.
Collider::Collider() : materialRef_(&material_) {}
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const {
    if (rec_) return rec_->body ? rec_->body->rb : nullptr;
    // Not simulated (yet): answer from the hierarchy.
    if (!gameObject()) return nullptr;
    // The nearest enabled body wins, starting with the collider's own object.
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (!rec_ || !rec_->shape) return {transform() ? transform()->position() : Vec3{}, {}};
    btVector3 lo, hi;
    rec_->shape->getAabb(physics_detail::WorldPlacement(*rec_), lo, hi);
    Vec3 a = physics_detail::FromBt(lo), b = physics_detail::FromBt(hi);
    // Centre and half extents: corners (0, 0, 0) and (2, 4, 6) give (1, 2, 3) for both.
    return {(a + b) * 0.5f, (b - a) * 0.5f};
}

void Collider::setCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void Collider::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::setMaterial(std::shared_ptr<PhysicMaterial> m) {
    material_ = std::move(m);
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (rec_) physics_detail::NoteChanged(*rec_);
}

void Collider::Reflect(Fields& f) {
    f("center", center_);
    f("isTrigger", isTrigger_);
    f("material", materialRef_);
}

void Collider::OnCopied(const Component& source) {
    // Copies share the material, as templates that name one do.
    if (auto* src = ComponentCast<const Collider>(&source)) material_ = src->material_;
}

}  // namespace engine
