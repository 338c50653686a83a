/*
 * Builds and edits a scene node while keeping one invariant: components_[0] is the transform that
 * transform_ points to. Additions go to the end of the list and are reported to the scene, except
 * transforms, which replace slot 0 and take over the old one's place in the hierarchy. Active
 * state is stored per object and combined up the parent chain when asked.
 */
#include "engine/scene/GameObject.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

namespace {
// Entries past "Ground" are null and unused ones before it are empty, so the look-ups handle both.
const char* const kLayerNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                                     "Player", "Obstacle", "Ground"};
}

int Layers::NameToLayer(std::string_view name) {
    for (int i = 0; i < 32; ++i)
        if (kLayerNames[i] && *kLayerNames[i] && name == kLayerNames[i]) return i;
    return -1;
}

const char* Layers::LayerToName(int layer) {
    return layer >= 0 && layer < 32 && kLayerNames[layer] ? kLayerNames[layer] : "";
}

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    ComponentRegistry::Stamp(*t);
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition; the transform last.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (transform_) transform_->OnLayoutInputChanged();
    if (scene_) scene_->OnActiveChanged(this);
}

// c must not be null. The component is attached, named and listed before the scene hears of it.
Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (auto* t = ComponentCast<Transform>(c.get())) {
        // Ownership passes to a pointer of the derived type, so the object must be released first.
        c.release();
        return ReplaceTransform(std::unique_ptr<Transform>(t));
    }
    Component* raw = c.get();
    raw->gameObject_ = this;
    ComponentRegistry::Stamp(*raw);
    components_.push_back(std::move(c));
    if (scene_) scene_->OnComponentAdded(raw);
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> fresh) {
    Transform* t = fresh.get();
    Transform* old = transform_;
    t->gameObject_ = this;
    ComponentRegistry::Stamp(*t);
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->observer_ = old->observer_;
    t->parent_ = old->parent_;
    t->children_ = std::move(old->children_);
    old->children_.clear();
    for (Transform* c : t->children_) c->parent_ = t;
    // Overwriting the slot in place keeps the sibling order; the root list below is treated the
    // same way.
    if (t->parent_)
        for (auto& slot : t->parent_->children_)
            if (slot == old) slot = t;
    if (scene_) {
        auto& roots = scene_->roots_;
        for (auto& slot : roots)
            if (slot == old) slot = t;
    }
    old->parent_ = nullptr;
    transform_ = t;
    // Destroys the old transform, so all links must have moved by now. Pointers kept to it
    // elsewhere dangle.
    components_[0] = std::move(fresh);
    t->MarkDirty();
    t->OnLayoutInputChanged();
    return t;
}

}  // namespace engine
