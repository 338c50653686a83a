#include "engine/app/Registration.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/app/UiBridge.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/RenderComponents.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/UiAssets.hpp"
#include "engine/ui/UiComponents.hpp"
#include "engine/ui/UiSprites.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {
// Procedural sprites by name; anything else is a resource path.
std::shared_ptr<Sprite> LoadSprite(const std::string& path) {
    if (path == "rounded") return UiSprites::RoundedButton();
    if (path == "circle") return UiSprites::Circle(128);
    if (path == "white") return UiSprites::White();
    return Resources::Load<Sprite>(path);
}
}  // namespace

void RegisterEngineComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    Template::RegisterLoader();
    RegisterAnimComponents();
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    UiAssets::loadSprite = LoadSprite;
}

void InstallEngineSystems(Scene& scene, bool graphics) {
    Input::Install(scene);
    PhysicsWorld::Of(scene);
    TweenManager::Of(scene);
    AnimatorSystem::Of(scene);
    UiSystem::Install(scene)->buildDrawLists = graphics;  // headless: layout and hit tests only
    UiBridge::Install(scene);
    if (!scene.GetSystem<Renderer>()) scene.AddSystem(std::make_unique<Renderer>(graphics));
}

}  // namespace engine
