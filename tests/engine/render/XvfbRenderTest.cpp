// The same scene in a real window on an X display: the one in DISPLAY, or a private Xvfb server
// started for the test (Xvfb picks a free display number and reports it when it is ready).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "RenderTestScene.hpp"
#include "tests/support/XDisplay.hpp"


using namespace engine;
using namespace rendertest;

namespace {


TEST(XWindowRender, DrawsTheSameSceneInARealWindow) {
    testsupport::XDisplay display;
    std::string why;
    if (!display.Start(why)) GTEST_SKIP() << why;
    Time::Reset();
    PlatformSdl platform;
    WindowOptions opts;
    opts.title = "render test";
    opts.width = LookScene::kWidth;
    opts.height = LookScene::kHeight;
    opts.vsync = false;
    ASSERT_TRUE(platform.Open(opts)) << "a window on " << std::getenv("DISPLAY");
    EXPECT_STRNE(platform.videoDriver(), "offscreen");
    Screen::width = platform.width();
    Screen::height = platform.height();
    ASSERT_EQ(Screen::width, LookScene::kWidth);
    ASSERT_EQ(Screen::height, LookScene::kHeight);
    {
        Scene scene;
        auto* renderer = scene.AddSystem(std::make_unique<Renderer>(true));
        ASSERT_TRUE(renderer->hasGraphics());
        LookScene look;
        look.Build(scene);
        look.Run(scene, *renderer);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        EXPECT_TRUE(renderer->Screenshot(RH_BINARY_DIR "/render_xwindow.png"));
        look.Check(rgba);
        platform.SwapBuffers();
        std::vector<PlatformEvent> events;
        platform.PollEvents(events);
        for (const PlatformEvent& e : events) EXPECT_NE(e.type, PlatformEvent::Type::Quit);
    }
    platform.Close();
}

}  // namespace
