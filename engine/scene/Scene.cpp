/*
 * Drives the life of a scene's objects: activation hooks, the frame and fixed steps, and
 * destruction. Behaviours sit in one flat list that the passes walk by index, so removal leaves a
 * null entry and the list is compacted later. Destroy only marks and queues its target;
 * FlushDestroyed, at the end of Tick, runs the hooks and frees the memory. Hooks may add, move or
 * destroy objects at almost every point, which is why flags are set before hooks run and targets
 * are held as handles.
 */
#include "engine/scene/Scene.hpp"

#include <algorithm>

#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"

namespace engine {

Scene::Scene(bool inert)
    : inert_(inert), routines_([this](Handle h, bool survivesDisable) {
          return survivesDisable ? IsActiveOwner(h) : IsRunning(h);
      }) {}

Scene::~Scene() {
    // Set first, so a Quit called from a teardown hook returns at once.
    quitting_ = true;
    // Hooks still run (OnDisable, OnDestroy) while the systems they may use still exist.
    DestroyAll();
    objects_.clear();
    systems_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    // A parent from another scene is ignored and the new object becomes a root.
    if (parent && parent->scene() == this) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        // An object born under a dying parent shares its mark, so Activate refuses its components
        // and no hooks start on it.
        if (parent->gameObject()->destroying()) go->destroying_ = true;
    } else {
        roots_.push_back(go->transform_);
    }
    return go;
}

bool Scene::IsRunning(Handle h) const {
    // A stale handle, or one that names a game object, ends up null here and counts as not
    // running.
    auto* c = dynamic_cast<Component*>(HandleTable::Resolve(h));
    if (!c || c->scene() != this || c->destroying_ || c->gameObject_->destroying_) return false;
    return c->isActiveAndEnabled();
}

// Like IsRunning but without the enabled test, for tasks that survive disabling.
bool Scene::IsActiveOwner(Handle h) const {
    auto* c = dynamic_cast<Component*>(HandleTable::Resolve(h));
    if (!c || c->scene() != this || c->destroying_ || c->gameObject_->destroying_) return false;
    return c->gameObject_->activeInHierarchy();
}

// ------------------------------------------------------------------------------ lifecycle

void Scene::OnComponentAdded(Component* c) {
    if (inert_ || ComponentCast<Transform>(c)) return;
    c->createdFrame_ = Time::frameCount;
    // The index must be the component's own position, since Unlist uses it to find the entry
    // without a search.
    c->behaviourIndex_ = behaviours_.size();
    behaviours_.push_back(c);
    if (!suspendActivation_ && c->gameObject_->activeInHierarchy()) Activate(c);
}

void Scene::Activate(Component* c) {
    if (c->destroying_ || c->gameObject_->destroying_) return;
    if (!c->created_) {
        // Set before the hook, so an Activate reached from inside OnCreate does not run it again.
        // OnCreate needs only an active object: a disabled component gets it too, but not
        // OnEnable.
        c->created_ = true;
        c->createdFrame_ = Time::frameCount;
        c->OnCreate();
    }
    // Everything is tested again because OnCreate may have disabled the component, deactivated its
    // object or destroyed either.
    if (!c->live_ && c->enabled_ && c->gameObject_->activeInHierarchy() && !c->destroying_ &&
        !c->gameObject_->destroying_) {
        c->live_ = true;
        // Systems learn of the component before OnEnable, and in Deactivate they drop it after
        // OnDisable, so both hooks run while the systems count it as live.
        for (auto& s : systems_) s->OnComponentLive(*c, true);
        c->OnEnable();
    }
}

void Scene::Deactivate(Component* c) {
    if (!c->live_) return;
    // Cleared before the hook, so a nested Deactivate returns at once and OnDisable is not
    // repeated.
    c->live_ = false;
    // Tasks that survive disabling are kept only when the object stays active and nothing is being
    // destroyed; otherwise StopAll ends them as well.
    bool onlyDisabled = !c->destroying_ && !c->gameObject_->destroying_ && c->gameObject_->activeInHierarchy();
    routines_.StopAll(c->handle(), !onlyDisabled);
    c->OnDisable();
    for (auto& s : systems_) s->OnComponentLive(*c, false);
}

void Scene::RefreshSubtree(GameObject* root) {
    if (inert_) return;
    // Snapshot by handle: hooks may add, move or destroy objects while this runs.
    std::vector<Handle> comps;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (auto& c : go->components_)
            if (!ComponentCast<Transform>(c.get())) comps.push_back(c->handle());
        auto& ch = go->transform_->children_;
        // Pushed in reverse so that they pop in sibling order: parents come before children, and
        // the first child's whole subtree before the second child.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (Handle h : comps) {
        auto* c = static_cast<Component*>(HandleTable::Resolve(h));
        if (!c) continue;
        bool active = c->gameObject_->activeInHierarchy() && !c->gameObject_->destroying_;
        // State is read afresh for each component, as an earlier hook may have changed it. A
        // disabled component not yet created still goes to Activate for its OnCreate; one already
        // created, disabled and not live matches neither branch.
        if (active && (!c->created_ || (c->enabled_ && !c->live_)))
            Activate(c);
        else if (!(active && c->enabled_) && c->live_)
            Deactivate(c);
    }
}

void Scene::OnActiveChanged(GameObject* go) {
    if (!suspendActivation_) RefreshSubtree(go);
}

void Scene::OnEnabledChanged(Component* c) {
    if (inert_ || suspendActivation_ || ComponentCast<Transform>(c)) return;
    if (c->enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Scene::OnParentChanged(Transform* t, Transform* oldParent) {
    // Expects parent_ to hold the new parent already. A transform leaves roots_ if it had no old
    // parent and joins if it has no new one, so the list holds just the parentless ones.
    if (!oldParent) std::erase(roots_, t);
    if (!t->parent_) roots_.push_back(t);
    if (!suspendActivation_) RefreshSubtree(t->gameObject());
}

// ------------------------------------------------------------------------------ frame

template <typename Fn>
void Scene::ForEachLive(Fn&& fn) {
    size_t n = behaviours_.size();  // components added during the pass wait for the next one
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        // Unlist leaves null entries, and fn may append and reallocate the list, hence the index
        // loop. Requiring started_ keeps these hooks from running before Start.
        if (c && c->live_ && c->started_ && !c->destroying_ && !c->gameObject_->destroying_) fn(c);
    }
}

void Scene::RunSystems(Phase phase) {
    // A snapshot: a system added during the phase (installed lazily) first runs in the next one.
    std::vector<SceneSystem*> running;
    running.reserve(systems_.size());
    for (auto& s : systems_) running.push_back(s.get());
    for (SceneSystem* s : running) s->Run(*this, phase);
}

void Scene::RunStarts() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        // A component created during frame 10 starts in frame 11 at the earliest. One that is not
        // live yet is passed over and tried again each frame.
        if (c && c->live_ && !c->started_ && c->createdFrame_ < Time::frameCount && !c->destroying_ &&
            !c->gameObject_->destroying_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::RunFixedStep() {
    float frameDelta = Time::deltaTime;
    Time::inFixedStep = true;
    // Code run in the step reads the fixed step as its deltaTime; the frame's own value is put
    // back at the end.
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    ++Time::fixedStepCount;
    ForEachLive([](Component* c) { c->FixedUpdate(); });
    routines_.StepFixed(Time::fixedStepCount);
    RunSystems(Phase::FixedEarly);
    RunSystems(Phase::FixedPhysics);
    Time::inFixedStep = false;
    Time::deltaTime = frameDelta;
}

void Scene::Tick(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = static_cast<float>(realDelta);
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a real delta of
    // 0.5 gives 0.05, while unscaledTime advances by the full 0.5. The cap also bounds how many
    // fixed steps one frame can need.
    Time::deltaTime = std::min(static_cast<float>(realDelta), Time::maximumDeltaTime) * std::max(Time::timeScale, 0.0f);
    Time::time += Time::deltaTime;
    Time::unscaledTime += realDelta;
    // Must come before anything below can start or step a routine, since waits are measured from
    // these clocks.
    routines_.SetClock(Time::time, Time::unscaledTime, Time::frameCount);

    sinceFrameStart_ = 0;
    RunSystems(Phase::Input);
    RunStarts();

    fixedAccumulator_ += Time::deltaTime;
    sinceFrameStart_ += Time::deltaTime;
    // A hair of tolerance: 1/60 s frames must give exactly 5 steps in 6 frames, not 4.
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
        // With 0.005 left over, a 0.05 frame and 0.02 steps, two steps run; the accumulator keeps
        // 0.015 and sinceFrameStart_ ends at 0.01. The test for a positive step above stops a zero
        // step from looping forever.
        fixedAccumulator_ -= Time::fixedDeltaTime;
        sinceFrameStart_ -= Time::fixedDeltaTime;
        RunFixedStep();
    }

    ForEachLive([](Component* c) { c->Update(); });
    routines_.StepFrame(Time::frameCount);
    RunSystems(Phase::Update);
    ForEachLive([](Component* c) { c->LateUpdate(); });
    RunSystems(Phase::Late);
    RunSystems(Phase::Render);
    FlushDestroyed();
}

void Scene::Quit() {
    if (quitting_) return;
    quitting_ = true;
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->created_) c->OnApplicationQuit();
    DestroyAll();
}

void Scene::DestroyAll() {
    // Hooks may create objects while the scene goes down; repeat until nothing is left.
    while (!roots_.empty()) {
        // One holder for every root makes the teardown one linear pass.
        std::vector<Transform*> roots;
        // Emptying roots_ first lets objects created by hooks collect there for the next round.
        roots.swap(roots_);
        GameObject* holder = CreateGameObject("(teardown)");
        for (Transform* r : roots) {
            // Linked by hand rather than through OnParentChanged, so no refresh runs and no
            // activation hooks fire.
            r->parent_ = holder->transform_;
            holder->transform_->children_.push_back(r);
        }
        DestroyNow(holder);
    }
}

// ------------------------------------------------------------------------------ destruction

void Scene::MarkSubtree(GameObject* go) {
    go->destroying_ = true;
    for (Transform* c : go->transform_->children_) MarkSubtree(c->gameObject());
}

void Scene::Unlist(Component* c) {
    if (c->behaviourIndex_ < behaviours_.size() && behaviours_[c->behaviourIndex_] == c) {
        // Nulled, not erased, so a pass walking the list by index keeps its place. Transforms hold
        // SIZE_MAX, fail the range test and are left alone.
        behaviours_[c->behaviourIndex_] = nullptr;
        ++deadBehaviours_;
    }
    c->behaviourIndex_ = SIZE_MAX;
}

void Scene::Destroy(GameObject* go, float delay) {
    if (!go || go->scene() != this) return;
    if (delay > 0) {
        // Until it falls due the target runs as usual. The due time is in scaled time, so a time
        // scale of 0 holds it back.
        delayed_.push_back({go->handle(), Time::time + delay});
        return;
    }
    if (go->destroying_) return;
    // The whole subtree is marked now, so it gets no more updates this frame, though its memory
    // stays until the flush. A second call finds the mark and queues nothing.
    MarkSubtree(go);
    destroyQueue_.push_back(go->handle());
}

void Scene::Destroy(Component* c, float delay) {
    if (!c || c->scene() != this) return;
    if (ComponentCast<Transform>(c)) {
        Log::Error("a transform cannot be destroyed on its own; destroy '{}' instead", c->name());
        return;
    }
    if (delay > 0) {
        delayed_.push_back({c->handle(), Time::time + delay});
        return;
    }
    if (c->destroying_) return;
    c->destroying_ = true;
    destroyQueue_.push_back(c->handle());
}

void Scene::FlushDestroyed() {
    for (size_t i = 0; i < delayed_.size();) {
        if (Time::time + 1e-5 >= delayed_[i].due) {
            // The target may have gone in the meantime; both casts then give null and the entry is
            // simply dropped. The index stays put after the erase because the next entry slides
            // into its place.
            Object* o = HandleTable::Resolve(delayed_[i].target);
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
            if (auto* go = dynamic_cast<GameObject*>(o)) Destroy(go);
            else if (auto* c = dynamic_cast<Component*>(o)) Destroy(c);
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more; flush until nothing is left.
    while (!destroyQueue_.empty()) {
        std::vector<Handle> queue;
        // Hooks push onto destroyQueue_, so the loop walks a private copy. A handle whose target
        // was freed by an earlier entry resolves to null and is skipped.
        queue.swap(destroyQueue_);
        for (Handle h : queue) {
            Object* o = HandleTable::Resolve(h);
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) RemoveComponent(c);
        }
    }
    // With 300 dead entries a list of 500 is compacted and one of 700 waits. Tick gets here after
    // its passes, which shifting entries would upset, and every index must be rewritten for
    // Unlist.
    if (deadBehaviours_ > 256 && deadBehaviours_ * 2 > behaviours_.size()) {
        std::erase(behaviours_, nullptr);
        for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourIndex_ = i;
        deadBehaviours_ = 0;
    }
}

static void PostOrder(GameObject* go, std::vector<GameObject*>& out) {
    for (Transform* c : go->transform()->children()) PostOrder(c->gameObject(), out);
    out.push_back(go);
}

void Scene::DestroyNow(GameObject* root) {
    // Marked before any hook, so Deactivate sees a destruction and ends the surviving tasks too.
    // Every OnDisable in the subtree then runs before the first OnDestroy.
    MarkSubtree(root);
    std::vector<GameObject*> order;
    PostOrder(root, order);  // children before parents
    std::vector<Handle> handles;
    for (GameObject* go : order)
        for (auto& c : go->components_) handles.push_back(c->handle());
    for (Handle h : handles)
        if (auto* c = static_cast<Component*>(HandleTable::Resolve(h))) Deactivate(c);
    for (Handle h : handles)
        if (auto* c = static_cast<Component*>(HandleTable::Resolve(h)); c && c->created_) {
            c->created_ = false;  // OnDestroy once
            c->OnDestroy();
        }
    // Hooks may have moved objects; take the subtree as it stands now.
    if (!HandleTable::Resolve(root->handle())) return;
    order.clear();
    PostOrder(root, order);
    for (GameObject* go : order)
        for (auto& c : go->components_) {
            for (auto& s : systems_) s->OnComponentRemoved(*c);
            routines_.StopAll(c->handle());
            Unlist(c.get());
        }
    Transform* t = root->transform_;
    if (t->parent_)
        t->RemoveFromParent();
    else
        std::erase(roots_, t);
    for (GameObject* go : order) {
        go->transform_->children_.clear();
        go->transform_->parent_ = nullptr;
        // Only a mark for the partition below, which sorts all objects in one pass however large
        // the subtree is.
        go->removed_ = true;
    }
    // Links are cut above, so the freeing order does not matter; one pass keeps it linear.
    std::vector<std::unique_ptr<GameObject>> kept, doomed;
    kept.reserve(objects_.size());
    for (auto& p : objects_) (p->removed_ ? doomed : kept).push_back(std::move(p));
    // The scene's list is whole again before the destructors run in clear().
    objects_.swap(kept);
    doomed.clear();
}

// The same order as DestroyNow, for one component: OnDisable, OnDestroy, systems, tasks, list
// entry. The erase at the end frees it, so c must not be used afterwards.
void Scene::RemoveComponent(Component* c) {
    Deactivate(c);
    if (c->created_) {
        c->created_ = false;
        c->OnDestroy();
    }
    for (auto& s : systems_) s->OnComponentRemoved(*c);
    routines_.StopAll(c->handle());
    Unlist(c);
    auto& comps = c->gameObject_->components_;
    auto owned = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (owned != comps.end()) comps.erase(owned);
}

// ------------------------------------------------------------------------------ look-ups

GameObject* Scene::Find(std::string_view path) const {
    // A bare name matches an object at any depth, the earliest created first, skipping those being
    // destroyed.
    if (path.find('/') == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->name == path && !o->destroying_) return o.get();
        return nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // For "Hud/Panel/Title" the root must be named "Hud" and the search below it gets
    // "Panel/Title". Roots may share a name, so each match is tried until one has the rest of the
    // path.
    for (Transform* r : roots_)
        if (r->name() == first)
            if (Transform* t = r->Find(path.substr(slash + 1))) return t->gameObject();
    return nullptr;
}

}  // namespace engine
