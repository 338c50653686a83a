// GameObject: a named node of the scene that owns its components; its first component is its
// Transform (or a subclass such as a UI rectangle).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Transform.hpp"

namespace engine {

class Scene;

// Named physics and rendering layers, 0..31.
struct Layers {
    // These numbers must match the positions in kLayerNames, which NameToLayer returns.
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int Player = 8;
    static constexpr int Obstacle = 9;
    static constexpr int Ground = 10;
    // Layer number by name, or -1.
    static int NameToLayer(std::string_view name);
    static const char* LayerToName(int layer);
    // The layer must be 0..31, as a wider shift is undefined. Mask(Player) is 1 << 8, or 256.
    static constexpr uint32_t Mask(int layer) { return 1u << layer; }
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

// Owns its components and hands out raw pointers, valid only while the component stays attached.
// The searches below all rest on ComponentCast, so asking for a base class also finds its
// subclasses. They look in order of addition, with the transform first.
class GameObject : public Object {
public:
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene* scene() const { return scene_; }
    Transform* transform() const { return transform_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Marked by Destroy; removed at the end of the frame.
    bool destroying() const { return destroying_; }

    // --- components -------------------------------------------------------------------------------
    template <typename T>
    T* AddComponent();
    // Takes ownership and returns the attached component. A Transform passed here replaces the
    // current one instead of being added beside it.
    Component* AddComponent(std::unique_ptr<Component> c);
    // Replaces the plain transform with a subclass (UI rectangles); keeps placement and hierarchy.
    template <typename T>
    T* ReplaceTransform();
    Transform* ReplaceTransform(std::unique_ptr<Transform> fresh);

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Searches this object first, then its children depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Starts at this object itself, then climbs to the root.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Transform;
    explicit GameObject(Scene* scene, std::string name);

    // Returns false once fn has asked to stop, which ends the walk at every level above.
    template <typename T, typename Fn>
    bool VisitSubtree(bool includeInactive, Fn&& fn) const;

    Scene* scene_;
    // Not owning: points into components_[0].
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool removed_ = false;
};

// --------------------------------------------------------------------------------- templates

template <typename T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    // Must come before the component is added: Stamp takes the type name from this entry, and
    // CreateLike later needs its factory.
    ComponentRegistry::EnsureFactory<T>();
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <typename T, typename Fn>
bool GameObject::VisitSubtree(bool includeInactive, Fn&& fn) const {
    // Skipping an inactive branch returns true, so the walk goes on with its siblings. The test
    // includes ancestors, so a search from an object under an inactive parent finds nothing.
    if (!includeInactive && !activeInHierarchy()) return true;
    // fn must not add or remove components or children here, since that could invalidate the
    // loops' iterators.
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()))
            if (!fn(t)) return false;
    for (Transform* child : transform_->children())
        if (!child->gameObject()->VisitSubtree<T>(includeInactive, fn)) return false;
    return true;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree<T>(includeInactive, [&](T* t) {
        found = t;
        // False stops the walk at the first match.
        return false;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitSubtree<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // Goes on climbing instead of giving up, because an ancestor can be active above an
        // inactive object. With an active root, an inactive middle and a leaf, a search from the
        // leaf skips two objects and tests the root.
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* GameObject::ReplaceTransform() {
    static_assert(std::is_base_of_v<Transform, T>);
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
}

template <typename T>
const RefType& Ref<T>::Type() {
    // One descriptor per T, built on first use. The first function turns a GameObject into what
    // the reference wants: the object itself, or its first T component, or null. The second tells
    // whether an existing object fits the reference, and rejects null.
    static const RefType type{
        typeid(T).name(),
        [](GameObject* go) -> Object* {
            if (!go) return nullptr;
            if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>)
                return go;
            else
                return go->GetComponent<T>();
        },
        [](Object* o) -> bool { return o && dynamic_cast<T*>(o) != nullptr; },
    };
    return type;
}

}  // namespace engine
