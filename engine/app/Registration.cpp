#include "engine/app/Registration.hpp"

#include <fstream>
#include <iterator>

#include "engine/log/Log.hpp"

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
// A PNG file as one sprite covering the whole picture (icons and other painted pictures). Only
// the header is read at load; the pixels are decoded when first drawn or read.
std::shared_ptr<Sprite> LoadPngSprite(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<std::vector<stbi_uc>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes->data(), int(bytes->size()), &w, &h, &channels)) {
        error = std::string("not a readable PNG picture: ") + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    tex->name = file.stem().string();
    tex->SetPixelSource(w, h, [bytes, w, h, name = file.string()](std::vector<uint8_t>& px) {
        int dw = 0, dh = 0, dc = 0;
        stbi_uc* data = stbi_load_from_memory(bytes->data(), int(bytes->size()), &dw, &dh, &dc, 4);
        if (!data || dw != w || dh != h) {
            Log::Error("{}: the picture cannot be decoded: {}", name, stbi_failure_reason());
            stbi_image_free(data);
            return;
        }
        const size_t stride = size_t(w) * 4;
        // PNG rows run top to bottom; textures keep them bottom to top.
        for (int y = 0; y < h; ++y) std::copy_n(data + size_t(h - 1 - y) * stride, stride, px.data() + size_t(y) * stride);
        stbi_image_free(data);
    });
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
