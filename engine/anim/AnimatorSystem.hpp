// AnimatorSystem: updates every live animator of a scene in Phase::Late (after LateUpdate), in
// creation order, with the frame's scaled time. Animators install it and sign in and out as they
// are enabled and disabled.
#pragma once

#include <vector>

#include "engine/anim/Animator.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

class AnimatorSystem : public SceneSystem {
public:
    // The scene's system, installed on first use; null for an inert (template) scene.
    static AnimatorSystem* Of(Scene& scene);

    void Run(Scene& scene, Phase phase) override;
    void Add(Animator& a);
    void Remove(Animator& a);
    size_t count() const { return animators_.size(); }

private:
    struct Entry {
        uint64_t serial;
        Ref<Animator> animator;
    };
    std::vector<Entry> animators_;  // by creation order (serial)
};

}  // namespace engine
