// Scene: owns the game objects, runs the frame in its fixed order and the lifecycle hooks.
//
// One frame (Tick):
//  1. systems' input phase (pointer and keyboard events, UI and gesture dispatch)
//  2. pending Start calls
//  3. fixed steps of 0.02 s from accumulated scaled time: FixedUpdate, fixed-step routines and
//     systems (tweens), the physics step, then contact and trigger callbacks
//  4. Update, then routines, then systems' update phase (tweens: scaled, then unscaled)
//  5. LateUpdate, then systems' late phase (animators)
//  6. systems' render phase
//  7. deferred destruction, repeated until nothing is left to destroy
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/routine/RoutineScheduler.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

enum class Phase { Input, FixedEarly, FixedPhysics, Update, Late, Render };

// An engine service attached to a scene (physics world, tweens, animators, UI, renderer).
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void Run(Scene& scene, Phase phase) {}
    // A component is about to be removed for good (after OnDestroy): drop anything pointing at it.
    virtual void OnComponentRemoved(Component& c) {}
    // A component stopped or started being enabled-and-active.
    virtual void OnComponentLive(Component& c, bool live) {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

class Scene {
public:
    // The fixed steps start on a fresh grid from the start of this frame (a level's start, whatever
    // ran before): the steps already run this frame count as the grid's first.
    void RestartFixedSteps() { fixedAccumulator_ = sinceFrameStart_; }
    // An inert scene holds templates: objects and fields but no hooks, no systems.
    explicit Scene(bool inert = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool inert() const { return inert_; }

    // A new empty object, active, under `parent` (or at the root).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Deep-copies `source` (from any scene, a template's included) under `parent`, remapping
    // references inside the copy, and runs the copy's creation hooks at once.
    GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr,
                            std::optional<Vec3> position = std::nullopt, std::optional<Quat> rotation = std::nullopt);

    // Deferred: the object (with its children) or component goes at the end of the frame, or once
    // `delay` seconds of scaled time have passed.
    void Destroy(GameObject* go, float delay = 0);
    void Destroy(Component* c, float delay = 0);

    // --- frame --------------------------------------------------------------------------------------
    // Advances one frame of `realDelta` seconds of wall time.
    void Tick(double realDelta);
    // OnApplicationQuit on every component, then destroys everything (OnDisable, OnDestroy).
    void Quit();
    bool quitting() const { return quitting_; }

    // --- look-ups -----------------------------------------------------------------------------------
    const std::vector<Transform*>& roots() const { return roots_; }
    // By path from a root ("Game/Map"), or the first object with that name anywhere if no '/'.
    GameObject* Find(std::string_view pathOrName) const;
    template <typename T>
    T* FindComponent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    size_t objectCount() const { return objects_.size(); }

    // --- systems ------------------------------------------------------------------------------------
    template <typename T>
    T* AddSystem(std::unique_ptr<T> s);
    template <typename T>
    T* GetSystem() const;

    RoutineScheduler& routines() { return routines_; }
    // True while the component's routines may run (alive, enabled, active, not destroying).
    bool IsRunning(Handle component) const;
    // Alive, not being destroyed, on an object active in the hierarchy; enabled or not.
    bool IsActiveOwner(Handle component) const;

    // Internal: hooks called by GameObject and Component.
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Component* c);
    void OnParentChanged(Transform* t, Transform* oldParent);

private:
    friend class GameObject;
    void Activate(Component* c);
    void Deactivate(Component* c);
    void RefreshSubtree(GameObject* go);
    void RunStarts();
    void RunFixedStep();
    template <typename Fn>
    void ForEachLive(Fn&& fn);
    void RunSystems(Phase phase);
    void FlushDestroyed();
    void RemoveObject(GameObject* go);
    void RemoveComponent(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyAll();
    void MarkSubtree(GameObject* go);
    void Unlist(Component* c);
    GameObject* CloneTree(const GameObject& src, Transform* parent, struct CloneMap& map);

    bool inert_;
    bool quitting_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> behaviours_;  // creation order; null where removed
    size_t deadBehaviours_ = 0;
    std::vector<Handle> destroyQueue_;
    struct Delayed {
        Handle target;
        double due;
    };
    std::vector<Delayed> delayed_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemByType_;
    RoutineScheduler routines_;
    double fixedAccumulator_ = 0;
    double sinceFrameStart_ = 0;  // time accumulated this frame, less the steps it ran
    int suspendActivation_ = 0;  // while Instantiate builds a copy
};

template <typename T>
T* Scene::AddSystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    systemByType_[std::type_index(typeid(T))] = raw;
    systems_.push_back(std::move(s));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    return raw;
}

template <typename T>
T* Scene::GetSystem() const {
    auto it = systemByType_.find(std::type_index(typeid(T)));
    return it == systemByType_.end() ? nullptr : static_cast<T*>(it->second);
}

template <typename T>
T* Scene::FindComponent(bool includeInactive) const {
    for (Transform* r : roots_)
        if (T* c = r->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (Transform* r : roots_) {
        auto part = r->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

}  // namespace engine
