// Painted pictures load as sprites of textures whose sides are powers of two, and draw exactly as
// the pictures themselves.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineState.hpp"
#include "engine/app/Registration.hpp"
#include "engine/platform/PlatformSdl.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/render/Draw2D.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A picture every pixel of which differs, opaque, bottom row first.
std::vector<uint8_t> Picture(int w, int h) {
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(40 + 200 * x / std::max(1, w - 1));
            p[1] = uint8_t(30 + 180 * y / std::max(1, h - 1));
            p[2] = uint8_t((x * 37 + y * 91) % 256);
            p[3] = 255;
        }
    return rgba;
}

class PngSprites : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        fs::create_directories(root / "Sprites");
        Resources::SetRoots({root});
    }
    void TearDown() override {
        Resources::ClearCache();
        fs::remove_all(root);
    }
    std::shared_ptr<Sprite> Load(int w, int h) {
        const std::string name = "P" + std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(WritePng((root / "Sprites" / (name + ".png")).string(), w, h, Picture(w, h), false));
        return Resources::Load<Sprite>("Sprites/" + name);
    }
    fs::path root = fs::temp_directory_path() / ("rh-png-sprites-" + std::to_string(::getpid()));
};

TEST_F(PngSprites, APictureLiesInTheCornerOfATextureWithPowerOfTwoSidesItsEdgesRepeated) {
    struct Case {
        int w, h, textureW, textureH;
    };
    for (Case c : {Case{6, 3, 8, 4}, Case{4, 2, 4, 2}, Case{1, 5, 1, 8}, Case{192, 192, 256, 256}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto sprite = Load(c.w, c.h);
        ASSERT_TRUE(sprite && sprite->texture);
        EXPECT_EQ(sprite->x, 0);
        EXPECT_EQ(sprite->y, 0);
        EXPECT_EQ(sprite->width, c.w);
        EXPECT_EQ(sprite->height, c.h);
        const Texture& t = *sprite->texture;
        ASSERT_EQ(t.width(), c.textureW);
        ASSERT_EQ(t.height(), c.textureH);
        const std::vector<uint8_t> picture = Picture(c.w, c.h);
        int wrong = 0;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) {
                const uint8_t* want = &picture[(size_t(std::min(y, c.h - 1)) * c.w + std::min(x, c.w - 1)) * 4];
                const uint8_t* got = &t.pixels()[(size_t(y) * t.width() + x) * 4];
                wrong += !std::equal(want, want + 4, got);
            }
        EXPECT_EQ(wrong, 0) << "texels that are neither the picture's nor its nearest edge's";
    }
}

// Magnified and filtered, the edge texels blend with the margin: a padded picture drawn through its
// sprite's rectangle is the picture drawn from a texture of its own size, pixel for pixel.
TEST_F(PngSprites, APaddedPictureDrawsAsThePictureItself) {
    EngineState state;
    EngineState::Scope scope{state};
    PlatformSdl platform;
    WindowOptions opts;
    opts.width = 160;
    opts.height = 120;
    opts.offscreen = true;
    if (!platform.Open(opts)) GTEST_SKIP() << "no offscreen GL context on this machine";
    Screen::width = platform.width();
    Screen::height = platform.height();
    {
        auto padded = Load(6, 3);
        ASSERT_TRUE(padded && padded->texture);
        auto own = std::make_shared<Texture>(6, 3);
        own->mutablePixels() = Picture(6, 3);

        Scene scene;
        auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
        renderer->antialiasing = 1;
        GameObject* go = scene.CreateGameObject("Camera");
        go->tag = "MainCamera";
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClear::SolidColor;
        cam->backgroundColor = Color(0.1f, 0.1f, 0.1f);
        DrawList2D ui;
        const Vec2 whole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float u = padded->width / float(padded->texture->width()), v = padded->height / float(padded->texture->height());
        const Vec2 rect[4] = {{0, 0}, {u, 0}, {u, v}, {0, v}};
        const Vec3 top[4] = {{10, 62, 0}, {130, 62, 0}, {130, 112, 0}, {10, 112, 0}};
        const Vec3 bottom[4] = {{10, 6, 0}, {130, 6, 0}, {130, 56, 0}, {10, 56, 0}};
        ui.AddQuad(top, rect, Color::White(), padded->texture);
        ui.AddQuad(bottom, whole, Color::White(), own);
        for (int i = 0; i < 2; ++i) {
            renderer->Submit2D(ui);
            scene.Tick(1.0 / 60.0);
        }
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
        int differ = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 10; x < 130; ++x)
                for (int c = 0; c < 3; ++c)
                    differ += std::abs(int(pixels[(size_t(62 + y) * w + x) * 4 + c]) -
                                       int(pixels[(size_t(6 + y) * w + x) * 4 + c])) > 1;
        EXPECT_EQ(differ, 0) << "channels more than a level apart";
    }
    platform.Close();
}

}  // namespace
