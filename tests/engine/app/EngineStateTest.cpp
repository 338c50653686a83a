// Each app's engine state is its own: its clock, random stream, store, trace (and log lines),
// screen and input are what the engine's calls read while it is current, and another app's frames
// leave them alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/App.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/Component.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenManager.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

AppOptions Headless(uint64_t seed, int width) {
    AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.width = width;
    o.height = 2 * width;
    return o;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(EngineState, EachAppKeepsItsOwnClockDrawsStoreScreenAndInput) {
    App a(Headless(1, 300)), b(Headless(2, 400));
    Input* inputA;
    Input* inputB;
    {
        EngineState::Scope scope(a.state());
        inputA = Input::Install(a.scene());
        KeyValueStore::Default().SetInt("LEVEL1", 5);
    }
    {
        EngineState::Scope scope(b.state());
        inputB = Input::Install(b.scene());
    }
    for (int i = 0; i < 3; ++i) a.RunFrame();
    b.RunFrame();
    {
        EngineState::Scope scope(a.state());
        Random::Value();
        Random::Value();
        EXPECT_EQ(Time::frameCount, 3);
        EXPECT_EQ(Random::seed(), 1u);
        EXPECT_EQ(KeyValueStore::Default().GetInt("LEVEL1"), 5);
        EXPECT_EQ(Screen::width, 300);
        EXPECT_EQ(Input::current(), inputA);
        EXPECT_EQ(App::current(), &a);
    }
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_EQ(Random::seed(), 2u);
    EXPECT_FALSE(KeyValueStore::Default().HasKey("LEVEL1"));
    EXPECT_EQ(Screen::width, 400);
    EXPECT_EQ(Input::current(), inputB);
    EXPECT_EQ(App::current(), &b);
    // b's first draw is a fresh seed 2's: a's draws were a's.
    const float drawB = Random::Value();
    App alone(Headless(2, 400));
    EXPECT_EQ(Random::Value(), drawB);
}

TEST(EngineState, ALogLineGoesToTheTraceOfTheAppRunning) {
    const fs::path dir = fs::temp_directory_path() / ("rh-state-trace-" + std::to_string(getpid()));
    fs::create_directories(dir);
    Log::SetStderrEnabled(false);
    {
        App a(Headless(1, 300)), b(Headless(2, 300));
        for (App* app : {&a, &b}) {
            EngineState::Scope scope(app->state());
            ASSERT_TRUE(Trace::Open((dir / (app == &a ? "a.jsonl" : "b.jsonl")).string()));
        }
        a.RunFrame();
        Log::Info("from a");
        b.RunFrame();
        Log::Info("from b");
    }  // each trace closes with its app
    Log::SetStderrEnabled(true);
    const auto a = Lines(dir / "a.jsonl"), b = Lines(dir / "b.jsonl");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_NE(a[0].find("\"from a\""), std::string::npos) << a[0];
    EXPECT_NE(b[0].find("\"from b\""), std::string::npos) << b[0];
    fs::remove_all(dir);
}

TEST(EngineState, AScopeAndAnAppGoneHandTheStateBeforeBack) {
    EngineState own;
    EngineState::Scope outer(own);
    Screen::width = 111;
    Time::time = 7;
    {
        EngineState other;
        EngineState::Scope inner(other);
        EXPECT_EQ(Time::time, 0);  // a fresh clock
        Time::time = 3;
    }
    EXPECT_EQ(Time::time, 7);
    {
        App app(Headless(3, 500));  // current from its making...
        app.RunFrame();
        EXPECT_EQ(Screen::width, 500);
    }  // ...until it goes: the process's state is current again, not the one before it
    EXPECT_TRUE(EngineState::Process().current());
    own.MakeCurrent();
    EXPECT_EQ(Screen::width, 111);
    EXPECT_EQ(Time::time, 7);
}

// A scene going while another app runs leaves no state holding its input.
TEST(EngineState, AnInputGoneWhileItsStateWaitedIsNone) {
    EngineState own;
    EngineState::Scope scope(own);
    auto bare = std::make_unique<Scene>();
    Input* input = Input::Install(*bare);
    ASSERT_EQ(Input::current(), input);
    {
        App app(Headless(1, 300));
        bare.reset();
    }
    EngineState::Process().MakeCurrent();
    own.MakeCurrent();
    EXPECT_EQ(Input::current(), nullptr);
}

// A tween with no target runs on the scene of the app that made it, not on the newest scene.
TEST(EngineState, AFreeTweenRunsInTheAppThatMadeIt) {
    App a(Headless(1, 300)), b(Headless(2, 300));
    float value = 0;
    {
        EngineState::Scope scope(a.state());
        TweenManager::Of(a.scene());
    }
    TweenManager::Of(b.scene());  // the newest manager is b's
    {
        EngineState::Scope scope(a.state());
        Tween::Float(0, 1, 0.5f, [&](float v) { value = v; });
    }
    for (int i = 0; i < 40; ++i) a.RunFrame();
    EXPECT_EQ(value, 1.0f);
}

class Waiter : public Component {
public:
    double firedAt = -1;
};

// A wait started in one app counts on its own scene's clock, whatever another scene ran before.
TEST(EngineState, RoutinesWaitOnTheirOwnScenesClock) {
    App a(Headless(1, 300)), b(Headless(2, 300));
    for (int i = 0; i < 600; ++i) a.RunFrame();  // 10 s in a
    Waiter* w;
    {
        EngineState::Scope scope(b.state());
        w = b.scene().CreateGameObject("w")->AddComponent<Waiter>();
        w->Invoke(1.0f, [w] { w->firedAt = Time::time; });
    }
    for (int i = 0; i < 90 && w->firedAt < 0; ++i) b.RunFrame();
    EXPECT_NEAR(w->firedAt, 1.0, 0.02);
}

}  // namespace
