#include "engine/app/Registration.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/log/Log.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/anim/AnimatorSystem.hpp"
#include "engine/app/UiBridge.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Png.hpp"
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
int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

// `rgba` (width x height, bottom row first) in the bottom-left corner of a picture of `sides`,
// its last column and row repeated into the margin: a filtered fetch at the picture's edge then
// reads what clamping to that edge reads.
std::vector<uint8_t> PaddedTo(const std::vector<uint8_t>& rgba, int width, int height, int padWidth, int padHeight) {
    std::vector<uint8_t> out(size_t(padWidth) * padHeight * 4);
    for (int y = 0; y < padHeight; ++y) {
        const uint8_t* row = &rgba[size_t(std::min(y, height - 1)) * width * 4];
        uint8_t* to = &out[size_t(y) * padWidth * 4];
        std::copy_n(row, size_t(width) * 4, to);
        for (int x = width; x < padWidth; ++x) std::copy_n(row + size_t(width - 1) * 4, 4, to + size_t(x) * 4);
    }
    return out;
}

// A PNG file as one sprite covering the whole picture (icons and other painted pictures). Only
// the header is read at load; the pixels are decoded when first drawn or read. A picture whose
// sides are not powers of two lies in the corner of a texture whose sides are: a software
// rasteriser builds a separate program for every other kind of texture it samples.
std::shared_ptr<Sprite> LoadPngSprite(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int w = 0, h = 0;
    if (!PngSize(*bytes, w, h, error)) return nullptr;
    const int tw = PowerOfTwoAtLeast(w), th = PowerOfTwoAtLeast(h);
    auto tex = std::make_shared<Texture>();
    tex->name = file.stem().string();
    tex->SetPixelSource(tw, th, [bytes, w, h, tw, th, name = file.string()](std::vector<uint8_t>& px) {
        int dw = 0, dh = 0;
        std::string why;
        std::vector<uint8_t> picture;
        if (!ReadPng(*bytes, dw, dh, picture, why) || dw != w || dh != h) {
            Log::Error("{}: the picture cannot be decoded: {}", name, why.empty() ? "its size changed" : why);
            px.assign(size_t(tw) * th * 4, 0);  // clear, at the size the texture has
            return;
        }
        px = tw == w && th == h ? std::move(picture) : PaddedTo(picture, w, h, tw, th);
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
