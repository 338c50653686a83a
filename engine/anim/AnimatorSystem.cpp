/*
 * Keeps a scene's animators sorted by serial and updates them in that order when the Late phase
 * runs. Add and Remove edit the list, while Run also drops entries whose animator has gone without
 * a Remove.
 */
#include "engine/anim/AnimatorSystem.hpp"

#include <algorithm>

#include "engine/time/Time.hpp"

namespace engine {

AnimatorSystem* AnimatorSystem::Of(Scene& scene) {
    if (scene.inert()) return nullptr;
    if (auto* s = scene.GetSystem<AnimatorSystem>()) return s;
    return scene.AddSystem(std::make_unique<AnimatorSystem>());
}

void AnimatorSystem::Run(Scene&, Phase phase) {
    if (phase != Phase::Late) return;
    bool gone = false;
    for (size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i].animator.get();
        if (!a) {
            gone = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Update(Time::deltaTime);
    }
    // Erased after the walk, so that the loop's indexes do not shift under it.
    if (gone) std::erase_if(animators_, [](const Entry& e) { return !e.animator; });
}

void AnimatorSystem::Add(Animator& a) {
    // The binary search relies on the order it keeps: with serials 3 and 7, serial 5 goes in at
    // index 1. A second Add of the same animator changes nothing.
    auto at = std::lower_bound(animators_.begin(), animators_.end(), a.serial(),
                               [](const Entry& e, uint64_t serial) { return e.serial < serial; });
    if (at != animators_.end() && at->serial == a.serial()) return;
    animators_.insert(at, Entry{a.serial(), Ref<Animator>(&a)});
}

void AnimatorSystem::Remove(Animator& a) {
    std::erase_if(animators_, [&](const Entry& e) { return e.serial == a.serial(); });
}

}  // namespace engine
