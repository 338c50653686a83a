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

// Private to this file, so another module may embed its own copy of the reader.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// A PNG file as one sprite covering the whole picture (icons and other painted pictures).
std::shared_ptr<Sprite> LoadPngSprite(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = std::string("not a readable PNG picture: ") + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    tex->name = file.stem().string();
    std::vector<uint8_t>& px = tex->mutablePixels();
    const size_t stride = size_t(w) * 4;
    // PNG rows run top to bottom; textures keep them bottom to top.
    for (int y = 0; y < h; ++y) std::copy_n(data + size_t(h - 1 - y) * stride, stride, px.data() + size_t(y) * stride);
    stbi_image_free(data);
    auto sprite = Sprite::Create(tex, 0, 0, float(w), float(h));
    sprite->name = tex->name;
    return sprite;
}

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
    Resources::RegisterLoader<Sprite>({".png"}, LoadPngSprite);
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
