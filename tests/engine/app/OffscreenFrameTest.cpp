// One frame drawn offscreen from a template, as the game draws: a lit mesh, a particle burst, an
// image, a half-filled bar and the text "等级3", each checked where it must be on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/PlatformSdl.hpp"
#include "engine/app/Registration.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/time/Time.hpp"
#include "tests/support/XDisplay.hpp"

using namespace engine;

namespace {

const char* kFrame = R"({"name": "Frame", "children": [
  {"name": "Camera", "tag": "MainCamera", "transform": {"p": [0, 2, -6], "r": [10, 0, 0]},
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "transform": {"r": [50, -30, 0]}, "components": [{"type": "Light"}]},
  {"name": "Box", "transform": {"p": [0, 0.2, 0]},
   "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [1.6, 1.6, 1.6], "material": "Orange"}]},
  {"name": "Sparks", "transform": {"p": [0.8, 2.6, -1]},
   "components": [{"type": "ParticleSystem", "looping": false, "playOnAwake": true, "duration": 5, "rateOverTime": 0,
                   "bursts": [{"time": 0, "count": 60, "cycles": 1, "interval": 0.1}], "startLifetime": [5, 5],
                   "startSpeed": [0.2, 0.4], "startSize": [0.35, 0.35], "startColor": "#10F0F0FF", "endColor": "#10F0F0FF",
                   "shape": "Sphere", "radius": 0.3, "maxParticles": 60}]},
  {"name": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"}],
   "children": [
     {"name": "Square", "components": [{"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [-350, 900]},
                                       {"type": "Image", "color": "#F02020", "sprite": "white"}]},
     {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [800, 100], "anchoredPosition": [0, 500]},
                                    {"type": "Image", "color": "#20E040", "sprite": "white", "imageType": "Filled",
                                     "fillMethod": "Horizontal", "fillAmount": 0.5}]},
     {"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [900, 300], "anchoredPosition": [0, -900]},
                                      {"type": "Image", "color": "#181818", "sprite": "white"}],
      "children": [{"name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "等级3", "fontSize": 200, "color": "#FFFFFF", "alignment": "MiddleCenter"}]}]}]}]})";

struct Pixel {
    int r, g, b;
};

// Offscreen (no X server) and in a real window on an X display (a private Xvfb when there is none).
class OffscreenFrame : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kW = 312, kH = 672;  // a quarter of the reference screen
    void SetUp() override {
        Time::Reset();
        WindowOptions opts;
        opts.width = kW;
        opts.height = kH;
        opts.offscreen = GetParam();
        // Two driver threads, as llvmpipe starts on a two-core machine: there the leak checker's
        // tracer used to die at exit, so every machine checks that case (unless told otherwise).
        setenv("LP_NUM_THREADS", "2", 0);
        std::string why;
        if (!opts.offscreen && !display.Start(why)) GTEST_SKIP() << why;
        if (!platform.Open(opts)) GTEST_SKIP() << "no GL context on this machine";
        Screen::width = platform.width();
        Screen::height = platform.height();
        RegisterEngineComponents();
        Resources::SetRoots({RH_RESOURCES_DIR});  // the UI font
    }
    void TearDown() override { platform.Close(); }
    // Reference-screen point (origin at the centre, 1248 x 2688) to a pixel of the frame.
    Pixel At(float refX, float refY) const {
        int x = int(kW / 2 + refX * kW / 1248.0f), y = int(kH / 2 + refY * kH / 2688.0f);
        const uint8_t* p = &rgba[(size_t(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    testsupport::XDisplay display;  // before the platform: the window closes first
    PlatformSdl platform;
    std::vector<uint8_t> rgba;
};

TEST_P(OffscreenFrame, EachPieceIsDrawnWhereItBelongs) {
    std::vector<TemplateError> errors;
    auto t = Template::Parse(kFrame, "frame.json", "Frame", errors);
    ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0].ToString());
    Scene scene;
    InstallEngineSystems(scene, true);
    scene.Instantiate(*t->root());
    for (int i = 0; i < 3; ++i) scene.Tick(1.0 / 60);
    auto* renderer = Renderer::Of(scene);
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_TRUE(renderer->Screenshot(GetParam() ? RH_BINARY_DIR "/frame_offscreen.png" : RH_BINARY_DIR "/frame_xwindow.png"));

    Pixel square = At(-350, 900);
    EXPECT_GT(square.r, 200) << "image";
    EXPECT_LT(square.g, 80);
    Pixel filled = At(-200, 500), empty = At(200, 500);
    EXPECT_GT(filled.g, 180) << "the filled half of the bar";
    EXPECT_LT(filled.r, 100);
    EXPECT_FALSE(empty.g > 180 && empty.r < 100) << "the empty half of the bar";
    int white = 0, dark = 0;
    for (float x = -400; x <= 400; x += 8)
        for (float y = -1020; y <= -780; y += 8) {
            Pixel p = At(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
            dark += p.r < 40 && p.g < 40 && p.b < 40;
        }
    EXPECT_GT(white, 20) << "the glyphs of the text";
    EXPECT_GT(dark, 200) << "the panel behind it";
    Pixel box = At(0, -200);
    EXPECT_GT(box.r, box.b + 60) << "the lit orange box";
    int cyan = 0;
    for (int y = 0; y < kH; y += 2)
        for (int x = kW / 2; x < kW; x += 2) {
            const uint8_t* p = &rgba[(size_t(y) * kW + x) * 4];
            cyan += p[1] > 170 && p[2] > 170 && p[0] < 120;
        }
    EXPECT_GT(cyan, 10) << "the particle burst";
}

INSTANTIATE_TEST_SUITE_P(Platforms, OffscreenFrame, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Offscreen" : "XWindow"; });

}  // namespace
