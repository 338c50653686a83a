#include <gtest/gtest.h>

#include "RenderTestScene.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/render/Png.hpp"
#include "engine/render/ProgramCache.hpp"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <GLES3/gl3.h>

using namespace engine;
using namespace rendertest;

namespace {

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions opts;
        opts.width = LookScene::kWidth;
        opts.height = LookScene::kHeight;
        opts.offscreen = true;
        if (!platform.Open(opts)) GTEST_SKIP() << "no offscreen GL context on this machine";
        Screen::width = platform.width();
        Screen::height = platform.height();
    }
    void TearDown() override { platform.Close(); }
    EngineState state;  // the test's own clock, screen size and program folder
    EngineState::Scope scope{state};
    PlatformSdl platform;
};

TEST_F(OffscreenRender, DrawsTheLitSceneParticlesAndOverlayWhereTheyBelong) {
    ASSERT_EQ(platform.width(), LookScene::kWidth);
    ASSERT_EQ(platform.height(), LookScene::kHeight);
    EXPECT_STREQ(platform.videoDriver(), "offscreen");
    auto scene = std::make_unique<Scene>();
    auto* renderer = scene->AddSystem(std::make_unique<Renderer>(true));
    ASSERT_TRUE(renderer->hasGraphics());
    LookScene look;
    look.Build(*scene);
    look.Run(*scene, *renderer);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    ASSERT_TRUE(renderer->Screenshot(RH_BINARY_DIR "/render_offscreen.png"));
    look.Check(rgba);

    const FrameStats& stats = renderer->lastFrameStats();
    EXPECT_EQ(stats.particles, 40);
    EXPECT_EQ(stats.blobShadows, 2);
    EXPECT_EQ(stats.lists2D, 1);
    EXPECT_GT(stats.meshesDrawn, 5);
    // Sky, road, water, box, ball, the far boxes as one, shadows, particles, the UI square.
    EXPECT_LE(stats.drawCalls, 10);

    // The platform reads the same back buffer.
    std::vector<uint8_t> again;
    ASSERT_TRUE(platform.ReadPixels(again));
    EXPECT_EQ(again, rgba);
}

// The second start loads the programs the first one stored, and draws the same picture; a stored
// program the driver refuses (damaged here) is compiled again and stored anew.
TEST_F(OffscreenRender, StoredProgramsDrawWhatCompiledOnesDraw) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rh-programs-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ProgramCache::directory = dir;
    // The lit scene, its particles and overlay where they belong (the spray differs run to run).
    auto draw = [] {
        Time::Reset();
        auto scene = std::make_unique<Scene>();
        auto* renderer = scene->AddSystem(std::make_unique<Renderer>(true));
        LookScene look;
        look.Build(*scene);
        look.Run(*scene, *renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
        look.Check(rgba);
    };
    auto entries = [&] {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    };
    draw();
    const auto stored = entries();
    ASSERT_EQ(stored, (std::vector<fs::path>{"lit.bin", "ui.bin"}));
    // Entries dated long ago show whether a start wrote them again.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& e : stored) fs::last_write_time(dir / e, longAgo);
    draw();
    for (const auto& e : stored) EXPECT_EQ(fs::last_write_time(dir / e), longAgo) << e << " was compiled again";

    const auto lit = ProgramCache::EntryPath("lit");
    const auto size = fs::file_size(lit);
    {
        std::fstream damage(lit, std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(std::streamoff(size / 2));
        damage.write("\xde\xad\xbe\xef\xde\xad\xbe\xef", 8);
    }
    fs::last_write_time(lit, longAgo);
    draw();
    EXPECT_EQ(fs::file_size(lit), size);  // stored again, whole
    EXPECT_NE(fs::last_write_time(lit), longAgo);
    draw();
    EXPECT_EQ(entries(), stored);  // nothing left behind
    EXPECT_FALSE(ProgramCache::Load(0, "lit", 12345));  // another key: a miss

    fs::remove_all(dir);
}

}  // namespace

namespace {

float Distance(const Rgb& a, const Color& c) {
    float dr = a.r / 255.0f - c.r, dg = a.g / 255.0f - c.g, db = a.b / 255.0f - c.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

int Sum(const Rgb& c) { return c.r + c.g + c.b; }

// The course as the player sees it: the runner in the lower third, the road running away into
// the fog, obstacles, a gate, pickups, and the phone's screen as a world-space canvas.
// Overlays share the world canvases' depth state and pass its test from the near plane: over
// the nearest mesh they still show, and the 3D of the next frame is drawn at its own depths again.
TEST_F(OffscreenRender, OverlaysCoverTheNearestMeshAndLeaveTheSceneDepthsAlone) {
    Scene scene;
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
    LookScene look;
    look.Build(scene);
    const Vec3 box = look.camera->WorldToScreenPoint(look.boxFront);
    // Two labels on the box, at either end of the overlays' depth range.
    DrawList2D labels;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (float z : {-0.99f, 0.99f}) {
        const float x = box.x + z * 10;
        const Vec3 corners[4] = {{x - 4, box.y - 4, z}, {x + 4, box.y - 4, z}, {x + 4, box.y + 4, z}, {x - 4, box.y + 4, z}};
        labels.AddQuad(corners, uvs, Color(1, 1, 0), nullptr);
    }
    for (int i = 0; i < 2; ++i) {
        renderer->Submit2D(labels);
        look.Run(scene, *renderer, 1);
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    for (int x : {int(box.x) - 10, int(box.x) + 10}) {
        Rgb over = PixelAt(rgba, w, x, int(box.y));
        EXPECT_GT(over.r, 240) << over << " at x " << x;
        EXPECT_GT(over.g, 240) << over << " at x " << x;
        EXPECT_LT(over.b, 20) << over << " at x " << x;
    }
    look.Run(scene, *renderer, 1);
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    look.Check(rgba);
}

TEST_F(OffscreenRender, FogEmissionAndWorldCanvasesOnACourse) {
    auto scene = std::make_unique<Scene>();
    auto* renderer = scene->AddSystem(std::make_unique<Renderer>(true));
    RenderSettings::Reset();
    Materials::Reset();
    Camera* cam = AddCamera(*scene, {0, 4.75f, -6}, {20, 0, 0});
    GameObject* sun = scene->CreateGameObject("Sun");
    sun->transform()->setRotation(Quat::Euler(55, -40, 0));
    sun->AddComponent<Light>();
    AddMesh(*scene, "Water", MeshShape::Plane, {400, 0, 800}, {0, -0.4f, 300}, "Water");
    AddMesh(*scene, "Road", MeshShape::Plane, {5, 0, 400}, {0, 0, 190}, "Road");
    auto* runner = AddMesh(*scene, "Phone", MeshShape::RoundedBox, {0.55f, 1, 0.12f}, {0, 0.55f, 0}, "Dark");
    runner->cornerRadius = 0.06f;
    runner->gameObject()->AddComponent<BlobShadow>()->radius = 0.5f;
    AddMesh(*scene, "Near", MeshShape::RoundedBox, {1.4f, 1.4f, 1.4f}, {-1.4f, 0.7f, 12}, "Orange");
    AddMesh(*scene, "Far", MeshShape::RoundedBox, {14, 14, 14}, {-14, 7, 240}, "Orange");
    auto* glow = AddMesh(*scene, "Glow", MeshShape::RoundedBox, {1.4f, 1.4f, 1.4f}, {1.4f, 0.7f, 12}, "Orange");
    glow->material().emissionColor = Color(0.5f, 0.4f, 0.1f);
    glow->material().EnableKeyword(Material::kEmission);
    AddMesh(*scene, "GateL", MeshShape::Box, {0.3f, 3, 0.3f}, {-2.2f, 1.5f, 30}, "Gate");
    AddMesh(*scene, "GateR", MeshShape::Box, {0.3f, 3, 0.3f}, {2.2f, 1.5f, 30}, "Gate");
    AddMesh(*scene, "GateTop", MeshShape::RoundedBox, {4.7f, 0.5f, 0.3f}, {0, 3.2f, 30}, "Gate");
    for (int i = 0; i < 6; ++i)
        AddMesh(*scene, "Battery", MeshShape::Capsule, {0.4f, 0.8f, 0.4f}, {0, 0.6f, 45.0f + 6 * i}, "Gold")
            ->gameObject()->AddComponent<BlobShadow>();

    // The phone's screen: a canvas on its back, facing the camera; a mint square stands for it.
    DrawList2D screen;
    screen.worldSpace = true;
    screen.localToWorld = Mat4::TRS({0, 0.55f, -0.07f}, Quat::Identity(), {0.01f, 0.01f, 0.01f});
    const Vec3 corners[4] = {{-22, -42, 0}, {22, -42, 0}, {22, 42, 0}, {-22, 42, 0}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    screen.AddQuad(corners, uvs, Color(0.45f, 0.88f, 0.78f), nullptr);
    // The same canvas hidden behind the near box: depth testing must hide it.
    DrawList2D hidden = screen;
    hidden.localToWorld = Mat4::TRS({-1.4f, 0.7f, 13.5f}, Quat::Identity(), {0.01f, 0.01f, 0.01f});
    for (int i = 0; i < 3; ++i) {
        renderer->Submit2D(screen);
        renderer->Submit2D(hidden);
        scene->Tick(1.0 / 60.0);
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    ASSERT_TRUE(renderer->Screenshot(RH_BINARY_DIR "/render_course.png"));
    auto at = [&](Vec3 p) {
        Vec3 s = cam->WorldToScreenPoint(p);
        bool inside = s.x >= 0 && s.y >= 0 && s.x < w && s.y < h;
        EXPECT_TRUE(inside) << p << " is off the screen at " << s;
        return inside ? PixelAt(rgba, w, int(s.x), int(s.y)) : Rgb{-1000, -1000, -1000};
    };
    Rgb nearPx = at({-1.4f, 1.0f, 11.29f}), farPx = at({-14, 7, 232.9f}), glowPx = at({1.4f, 1.0f, 11.29f});
    const Color fog = RenderSettings::look.fogColor;
    EXPECT_LT(Distance(farPx, fog), Distance(nearPx, fog) * 0.6f) << "far " << farPx << " near " << nearPx;
    EXPECT_GT(Sum(glowPx), Sum(nearPx) + 60) << "emission brightens: " << glowPx << " vs " << nearPx;

    Rgb phoneScreen = at({0, 0.55f, -0.07f});
    EXPECT_NEAR(phoneScreen.g, 224, 4) << phoneScreen;
    Rgb behind = at({-1.4f, 0.7f, 13.5f});
    EXPECT_GT(behind.r, behind.g + 40) << "the box covers the canvas behind it: " << behind;

    Vec3 runnerOnScreen = cam->WorldToScreenPoint({0, 0.55f, 0});
    EXPECT_LT(runnerOnScreen.y, h / 3.0f) << "the runner sits in the lower third";
}

}  // namespace

namespace {

TEST_F(OffscreenRender, TexturesOnMeshesAndUiAndTheirUpdates) {
    auto scene = std::make_unique<Scene>();
    auto* renderer = scene->AddSystem(std::make_unique<Renderer>(true));
    renderer->antialiasing = 1;  // exact texel colours at the edges of the squares
    Materials::Reset();
    Camera* cam = AddCamera(*scene, {0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color::Black();

    // Four texels: red, green (bottom row), blue, white (top row).
    auto checker = std::make_shared<Texture>(2, 2);
    checker->filterLinear = false;
    checker->SetPixel(0, 0, Color(1, 0, 0));
    checker->SetPixel(1, 0, Color(0, 1, 0));
    checker->SetPixel(0, 1, Color(0, 0, 1));
    checker->SetPixel(1, 1, Color(1, 1, 1));
    auto* quad = AddMesh(*scene, "Picture", MeshShape::Quad, {2, 2, 0}, {0, 0, 0}, "White");
    quad->material().mainTexture = checker;
    quad->material().unlit = true;

    // A glyph-like coverage texture: the vertex colour shows where its alpha is set.
    auto glyph = std::make_shared<Texture>(1, 1, Color(0, 0, 0, 1));
    DrawList2D ui;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec3 a[4] = {{10, 10, 0}, {50, 10, 0}, {50, 50, 0}, {10, 50, 0}};
    ui.AddQuad(a, uvs, Color(1, 0.5f, 0), glyph, true);
    const Vec3 b[4] = {{60, 10, 0}, {100, 10, 0}, {100, 50, 0}, {60, 50, 0}};
    ui.AddQuad(b, uvs, Color::White(), checker);

    auto frame = [&] {
        renderer->Submit2D(ui);
        scene->Tick(1.0 / 60.0);
    };
    frame();
    frame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    auto world = [&](float x, float y) {
        Vec3 s = cam->WorldToScreenPoint({x, y, 0});
        return PixelAt(rgba, w, int(s.x), int(s.y));
    };
    auto expect = [](Rgb got, int r, int g, int b, const char* what) {
        EXPECT_NEAR(got.r, r, 3) << what << " " << got;
        EXPECT_NEAR(got.g, g, 3) << what << " " << got;
        EXPECT_NEAR(got.b, b, 3) << what << " " << got;
    };
    // Seen from the front (the camera looks down +z), u runs to the right and v up.
    expect(world(-0.5f, -0.5f), 255, 0, 0, "mesh bottom left");
    expect(world(0.5f, -0.5f), 0, 255, 0, "mesh bottom right");
    expect(world(-0.5f, 0.5f), 0, 0, 255, "mesh top left");
    expect(world(0.5f, 0.5f), 255, 255, 255, "mesh top right");
    expect(PixelAt(rgba, w, 30, 30), 255, 128, 0, "coverage text");
    expect(PixelAt(rgba, w, 70, 20), 255, 0, 0, "sprite bottom left");
    expect(PixelAt(rgba, w, 90, 40), 255, 255, 255, "sprite top right");

    // New pixels reach the screen on the next frame.
    checker->SetPixel(0, 0, Color(1, 1, 0));
    frame();
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    expect(world(-0.5f, -0.5f), 255, 255, 0, "updated texel");
    expect(PixelAt(rgba, w, 70, 20), 255, 255, 0, "updated sprite");
    ASSERT_TRUE(renderer->Screenshot(RH_BINARY_DIR "/render_textures.png"));
}

// Glyph atlases keep one byte a pixel: text drawn from one is the text drawn from the same
// coverage in a white four-byte picture.
TEST_F(OffscreenRender, AnAlphaOnlyPictureDrawsAsItsWhiteFourByteTwin) {
    auto scene = std::make_unique<Scene>();
    auto* renderer = scene->AddSystem(std::make_unique<Renderer>(true));
    renderer->antialiasing = 1;
    Camera* cam = AddCamera(*scene, {0, 0, -5}, {0, 0, 0});
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.3f, 0.4f);
    const float coverage[4] = {0, 0.25f, 0.6f, 1};
    auto rgba = std::make_shared<Texture>(4, 1);
    auto alpha = std::make_shared<Texture>(4, 1, Color::Clear(), TextureFormat::Alpha8);
    for (auto* t : {rgba.get(), alpha.get()}) {
        t->filterLinear = false;
        for (int x = 0; x < 4; ++x) t->SetPixel(x, 0, Color(1, 1, 1, coverage[x]));
    }
    EXPECT_EQ(alpha->pixels().size(), 4u);
    DrawList2D ui;
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec3 top[4] = {{10, 60, 0}, {90, 60, 0}, {90, 100, 0}, {10, 100, 0}};
    const Vec3 bottom[4] = {{10, 10, 0}, {90, 10, 0}, {90, 50, 0}, {10, 50, 0}};
    ui.AddQuad(top, uvs, Color(1, 0.5f, 0.2f, 0.9f), rgba, true);
    ui.AddQuad(bottom, uvs, Color(1, 0.5f, 0.2f, 0.9f), alpha, true);
    for (int i = 0; i < 2; ++i) {
        renderer->Submit2D(ui);
        scene->Tick(1.0 / 60.0);
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
    for (int x = 15; x < 90; x += 20) {
        Rgb fromRgba = PixelAt(pixels, w, x, 80), fromAlpha = PixelAt(pixels, w, x, 30);
        EXPECT_TRUE(fromAlpha.r == fromRgba.r && fromAlpha.g == fromRgba.g && fromAlpha.b == fromRgba.b)
            << "texel " << (x - 10) / 20 << ": " << fromAlpha << " against " << fromRgba;
    }
    EXPECT_NE(PixelAt(pixels, w, 15, 30).r, PixelAt(pixels, w, 75, 30).r);  // the coverage shows
}

}  // namespace

namespace {

// Multisampling costs a software rasteriser some 2.5 times a frame: off there unless asked for.
// The picture the scene's programs draw, against the one drawn before the light moved to the
// vertices and the sky's far point with it (tests/engine/render/fixtures/look-scene.png, this
// scene drawn by the per-pixel programs with 4x antialiasing): the same to the eye, within a small
// tolerance (the toon bands on the ball move by a pixel or two).
TEST_F(OffscreenRender, TheProgramsDrawThePictureTheyDrewBeforeTheyWereMadeCheaper) {
    Scene scene;
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
    renderer->antialiasing = 4;  // as the reference was drawn
    LookScene look;
    look.Build(scene);
    look.Run(scene, *renderer);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    std::ifstream file(RH_SOURCE_DIR "/tests/engine/render/fixtures/look-scene.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    std::vector<uint8_t> ref;
    int fw = 0, fh = 0;
    std::string error;
    ASSERT_TRUE(ReadPng(bytes, fw, fh, ref, error)) << error;
    ASSERT_EQ(fw, w);
    ASSERT_EQ(fh, h);
    // The burst's particles start where the process's earlier draws of the generator left it:
    // their corner of the picture is left out.
    const Vec3 burst = look.camera->WorldToScreenPoint(look.particleCentre);
    auto inBurst = [&](int x, int y) { return std::abs(x - int(burst.x)) < 45 && std::abs(y - int(burst.y)) < 45; };
    double total = 0;
    int far = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (inBurst(x, y)) continue;
            const uint8_t* a = &rgba[(size_t(y) * w + x) * 4];
            const uint8_t* b = &ref[(size_t(y) * w + x) * 4];  // both bottom row first
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                int d = std::abs(int(a[c]) - int(b[c]));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 24;
        }
    EXPECT_LT(total / (3.0 * w * h), 1.0) << "mean difference per channel";
    EXPECT_LT(far, w * h / 1000) << "pixels more than 24 levels off";
}

// A picture the frames have stopped drawing leaves the driver after 20 s (a session holds the
// pictures of the screens it shows); drawn again, it is remade from its source and uploaded.
TEST_F(OffscreenRender, AnIdlePictureLeavesTheDriverAndComesBackWhenDrawn) {
    Scene scene;
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
    renderer->antialiasing = 0;
    auto picture = std::make_shared<Texture>();
    int made = 0;
    picture->SetPixelSource(4, 4, [&made](std::vector<uint8_t>& px) {
        ++made;
        for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 3] = 255;  // red
    });
    DrawList2D list;
    const Vec3 corners[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(corners, uvs, Color(1, 1, 1), picture);
    auto frame = [&](bool draw) {
        if (draw) renderer->Submit2D(list);
        scene.Tick(1.0 / 60.0);
    };
    frame(true);
    EXPECT_EQ(renderer->device()->held().textures, 1u);
    EXPECT_TRUE(picture->pixelsPending()) << "the driver's copy is the only one";
    for (int i = 0; i < 1400; ++i) frame(false);
    EXPECT_EQ(renderer->device()->held().textures, 0u);
    frame(true);
    EXPECT_EQ(renderer->device()->held().textures, 1u);
    EXPECT_EQ(made, 2);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    Rgb at = PixelAt(rgba, w, 50, 50);
    EXPECT_EQ(at.r, 255);
    EXPECT_EQ(at.g, 0);
}

// The 3D drawn at a lower scale and stretched over the window is the same picture, to within the
// softening of its edges, and the overlays stay at the window's resolution: the UI square's edge
// is as sharp as in a full-size frame. Also with antialiasing (its samples resolve at the scale).
TEST_F(OffscreenRender, AScaledSceneIsTheSamePictureWithTheUiAtFullResolution) {
    auto frame = [&](float scale, int samples) {
        Scene scene;
        auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
        renderer->renderScale = scale;
        renderer->antialiasing = samples;
        LookScene look;
        look.Build(scene);
        look.Run(scene, *renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->ReadPixels(rgba, w, h));
        look.Check(rgba);  // everything where it must be, in its colour
        return rgba;
    };
    const std::vector<uint8_t> full = frame(1, 0);
    ASSERT_FALSE(full.empty());
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        const std::vector<uint8_t> scaled = frame(0.5f, samples);
        ASSERT_EQ(scaled.size(), full.size());
        double diff = 0;
        for (size_t i = 0; i < full.size(); ++i) diff += std::abs(int(full[i]) - int(scaled[i]));
        EXPECT_LT(diff / double(full.size()), 4.0) << "mean difference per channel";
        // The square spans x 200..260: its left edge is one step from the background to blue.
        for (int x : {199, 200, 230, 259, 260}) {
            Rgb a = PixelAt(full, LookScene::kWidth, x, 435), b = PixelAt(scaled, LookScene::kWidth, x, 435);
            EXPECT_NEAR(a.b, b.b, 2) << "x " << x << ": " << a << " vs " << b;
            EXPECT_NEAR(a.r, b.r, 2) << "x " << x << ": " << a << " vs " << b;
        }
    }
    // Automatic: a phone-sized window draws at full size, a dense one at most kSceneWidth wide.
    Renderer automatic(false);
    EXPECT_FLOAT_EQ(automatic.SceneScale(540), 1.0f);
    EXPECT_FLOAT_EQ(automatic.SceneScale(1080), float(Renderer::kSceneWidth) / 1080);
}

TEST_F(OffscreenRender, AntialiasingDefaultsOffOnASoftwareRasteriserAndFollowsTheOption) {
    Scene scene;
    auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
    ASSERT_TRUE(renderer->hasGraphics());
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
    EXPECT_EQ(renderer->DefaultAntialiasing(std::nullopt), software ? 0 : 4) << name;
    EXPECT_EQ(renderer->DefaultAntialiasing(2), 2);
    EXPECT_EQ(renderer->DefaultAntialiasing(0), 0);
    EXPECT_EQ(Renderer(false).DefaultAntialiasing(std::nullopt), 0);  // headless draws nothing
}

}  // namespace
