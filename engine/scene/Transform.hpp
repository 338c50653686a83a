// Transform: an object's place in the hierarchy and in the world. World values are cached and
// recomputed when this transform or an ancestor changes.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

class Transform;

// Told when a transform's world placement changes (it, or an ancestor, moved, turned, was
// re-scaled or re-parented). A system that mirrors transforms elsewhere (the physics world) uses
// it instead of polling every transform each step. One observer per transform; it must not
// change transforms from inside the call.
class TransformObserver {
public:
    virtual void OnTransformChanged(Transform& t) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- local placement --------------------------------------------------------------------------
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::Euler(e)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // --- world placement --------------------------------------------------------------------------
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    // Approximate world scale (exact without skew).
    Vec3 lossyScale() const;
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void setForward(const Vec3& f) { setRotation(Quat::LookRotation(f)); }

    Vec3 TransformPoint(const Vec3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return rotation().Conjugate() * d; }
    Vec3 TransformVector(const Vec3& v) const { return localToWorldMatrix().MultiplyVector(v); }

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3::Up());
    void LookAt(const Transform& target, const Vec3& worldUp = Vec3::Up()) { LookAt(target.position(), worldUp); }

    // --- hierarchy --------------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant by "Child/Grandchild" path, or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    // Increases whenever the world matrix of this transform changes (for systems that mirror it).
    uint64_t changeStamp() const { return changeStamp_; }
    TransformObserver* observer() const { return observer_; }
    void setObserver(TransformObserver* o) { observer_ = o; }
    // Path from the root ("Game/Map/Gates/Gate1").
    std::string Path() const;
    // Told when something a UI layout reads changed: the local position, the place in the
    // hierarchy, the object's active flag. Rectangles mark their canvas for layout; plain
    // transforms ignore it.
    virtual void OnLayoutInputChanged() {}

    void Reflect(Fields& f) override;

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void RemoveFromParent();

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_;
    mutable Quat worldRotation_;
    mutable bool dirty_ = true;
    uint64_t changeStamp_ = 1;
    TransformObserver* observer_ = nullptr;
};

}  // namespace engine
