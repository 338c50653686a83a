#include <gtest/gtest.h>

#include "RenderTestScene.hpp"
#include "engine/render/Png.hpp"

using namespace engine;
using namespace rendertest;

namespace {

class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        WindowOptions opts;
        opts.width = LookScene::kWidth;
        opts.height = LookScene::kHeight;
        opts.offscreen = true;
        if (!platform.Open(opts)) GTEST_SKIP() << "no offscreen GL context on this machine";
        Screen::width = platform.width();
        Screen::height = platform.height();
    }
    void TearDown() override { platform.Close(); }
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

}  // namespace
