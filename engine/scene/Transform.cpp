/*
 * Local position, rotation and scale are the stored truth, and the world matrix and world rotation
 * are caches derived from them on demand. Local setters write a value and flag the whole subtree;
 * the next world read climbs through the parents and rebuilds what is flagged. World setters first
 * convert into the parent's space, then use the local setters. Hierarchy edits keep the parent
 * pointer and the parent's child list in step.
 */
#include "engine/scene/Transform.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

Transform::~Transform() = default;

void Transform::Reflect(Fields&) {}

void Transform::MarkDirty() {
    // Always descend: systems mirroring a child compare its stamp, whatever they read since.
    dirty_ = true;
    ++changeStamp_;
    // This transform and its ancestors are already flagged, so the observer reads new world values
    // here; descendants are flagged only afterwards.
    if (observer_) observer_->OnTransformChanged(*this);
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    MarkDirty();
    OnLayoutInputChanged();
}
void Transform::setLocalRotation(const Quat& q) {
    // Kept at unit length because the world setters use the parent rotation's Conjugate() as its
    // inverse.
    localRotation_ = q.Normalized();
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = q.Normalized();
    MarkDirty();
    OnLayoutInputChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_) {
            // The parent refreshes its own cache first, so one read repairs the whole flagged
            // chain above.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = (parent_->rotation() * localRotation_).Normalized();
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vec3 Transform::position() const { return localToWorldMatrix().Translation(); }

Quat Transform::rotation() const {
    // Called for its side effect: it refreshes worldRotation_ if the cache is dirty.
    localToWorldMatrix();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis and ignores rotations: (1,2,1) under (2,2,2) gives (2,4,2).
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so local is the parent's inverse * q.
    setLocalRotation(parent_ ? parent_->rotation().Conjugate() * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_)
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), parent_->rotation().Conjugate() * q);
    else
        SetLocalPositionAndRotation(p, q);
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so its length stays in world units.
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& euler, bool worldSpace) {
    Quat r = Quat::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // A target at almost the same point gives no direction, so the rotation stays as it is.
    if (dir.SqrLength() < kEpsilon) return;
    setRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // Starts at this transform itself, which is how SetParent also refuses to parent an object to
    // itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::RemoveFromParent() {
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("cannot parent '{}' under its own descendant '{}'", name(), newParent->name());
        return;
    }
    if (newParent && newParent->scene() != scene()) {
        Log::Error("cannot parent '{}' under an object of another scene", name());
        return;
    }
    // Read before detaching, since all three depend on the old parent chain.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    Transform* old = parent_;
    OnLayoutInputChanged();  // the layout it leaves
    RemoveFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPos);
            localRotation_ = (parent_->rotation().Conjugate() * worldRot).Normalized();
            Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 3 gives 2; a zero parent axis gives 0 instead
            // of dividing by it.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    MarkDirty();
    OnLayoutInputChanged();  // and the one it joins
    if (Scene* s = scene()) s->OnParentChanged(this, old);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = scene()) {
        auto& roots = s->roots();
        return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the erase, so the index is the final place: in A, B, C, moving A to 2 gives B,
    // C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    OnLayoutInputChanged();
}

void Transform::SetAsLastSibling() {
    // The count is one past the last valid index; the clamp brings it back to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/A//B/" finds the same as "A/B", and an empty path returns
        // this transform.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        // Only the first child with a matching name is followed; a null here ends the search.
        t = next;
    }
    return const_cast<Transform*>(t);
}

std::string Transform::Path() const {
    std::string p = name();
    for (Transform* t = parent_; t; t = t->parent_) p = t->name() + "/" + p;
    return p;
}

}  // namespace engine
