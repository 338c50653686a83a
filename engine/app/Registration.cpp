#include "engine/app/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/resources/Template.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    Template::RegisterLoader();
    RegisterAnimComponents();
}

void InstallEngineSystems(Scene& scene) {
    TweenManager::Of(scene);
    AnimatorSystem::Of(scene);
}

}  // namespace engine
