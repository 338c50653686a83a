// Component: behaviour attached to a GameObject, driven by the scene's lifecycle hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Fields.hpp"
#include "engine/scene/Handle.hpp"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Contact;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    Scene* scene() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // The registered type name ("BoxCollider"); set by the registry or AddComponent.
    const std::string& typeName() const { return typeName_; }
    // A small number for the component's concrete class, given the first time it is asked for
    // (never during construction): the key of the type tests below.
    uint32_t typeSlot() const;

    // Field description: drives template loading, copying on Instantiate and the debug dump.
    virtual void Reflect(Fields& f) {}

    // --- lifecycle hooks -------------------------------------------------------------------------
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnContact(const Contact& contact) {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Called on a copy after Instantiate copied its fields, before its hooks run.
    virtual void OnCopied(const Component& source) {}

    // --- routines ---------------------------------------------------------------------------------
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle h) const;
    // Waits `delay` seconds (real ones when `unscaled`), then calls `action` once.
    RoutineHandle Invoke(float delay, std::function<void()> action, bool unscaled = false);
    // The same, but it goes on while the component is disabled: only deactivating its object or
    // destroying it (or StopRoutine) ends it.
    RoutineHandle InvokeUntilDeactivated(float delay, std::function<void()> action, bool unscaled = false);
    // Calls `action` after `delay`, then every `interval` seconds, until stopped.
    RoutineHandle InvokeRepeating(float delay, float interval, std::function<void()> action);
    void CancelRepeating(RoutineHandle h) { StopRoutine(h); }

    // Lifecycle bookkeeping, read by the scene.
    bool created() const { return created_; }
    bool started() const { return started_; }
    bool live() const { return live_; }
    bool destroying() const { return destroying_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;
    GameObject* gameObject_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;    // OnCreate has run
    bool started_ = false;    // Start has run
    bool live_ = false;       // OnEnable has run and OnDisable not since
    bool destroying_ = false;
    int64_t createdFrame_ = 0;
    size_t behaviourIndex_ = SIZE_MAX;
    mutable uint32_t typeSlot_ = 0;
};

namespace component_detail {
uint32_t SlotOf(const std::type_info& concrete);
// Per asked-for type: whether each concrete class is one (-1 until asked). dynamic_cast answers
// once per pair of classes; look-ups in hot paths (GetComponent, the UI's walks) are then an
// index and a byte.
template <typename T>
inline std::vector<int8_t> answers;
}  // namespace component_detail

// dynamic_cast<T*>(c), answered from a table after the first time for c's class.
template <typename T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component> || std::is_same_v<std::remove_cv_t<T>, Object>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        if (!c) return nullptr;
        const uint32_t slot = c->typeSlot();
        auto& a = component_detail::answers<std::remove_cv_t<T>>;
        if (slot >= a.size()) a.resize(slot + 1, -1);
        if (a[slot] < 0) a[slot] = dynamic_cast<T*>(c) != nullptr;
        return a[slot] ? static_cast<T*>(c) : nullptr;
    }
}
template <typename T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
