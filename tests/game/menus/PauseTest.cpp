// A run the player was away from waits behind the pause screen: the real main scene, headless,
// with the platform's focus news and frame gaps handed in as a browser or a window would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Trace.hpp"
#include "engine/app/WidgetTap.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuPause.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/AdsManager.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
using T = engine::PlatformEvent::Type;

namespace {

// Headless, but with events to hand: what a window's or a page's platform would report.
class AwayPlatform final : public engine::Platform {
public:
    std::vector<engine::PlatformEvent> queued;
    bool Open(const engine::WindowOptions&) override { return true; }
    void Close() override {}
    bool hasGraphics() const override { return false; }
    int width() const override { return 624; }
    int height() const override { return 1344; }
    void PollEvents(std::vector<engine::PlatformEvent>& out) override {
        out.insert(out.end(), queued.begin(), queued.end());
        queued.clear();
    }
    void SwapBuffers() override {}
    double Now() const override { return 0; }
};

class PauseTest : public testing_support::BootedGame {
protected:
    // The booted game at home, with the platform's news to hand.
    void AtHome(const std::string& ads = "reward") {
        Boot(ads);
        auto platform = std::make_unique<AwayPlatform>();
        platform_ = platform.get();
        app->app().SetPlatform(std::move(platform));
        trace_ = dataDir.string() + "-trace.jsonl";
        ASSERT_TRUE(engine::Trace::Open(trace_.string()));
        pause = app->scene().FindComponent<MenuPause>();
        ASSERT_TRUE(pause && pause->screen && pause->bContinue);
    }
    void Play(const std::string& ads = "reward") {
        AtHome(ads);
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        ASSERT_EQ(game->state(), Game::States::Playing);
        Seconds(0.5);
    }
    void TearDown() override {
        std::filesystem::remove(trace_);
        BootedGame::TearDown();
    }
    // One frame that brings `type` from the platform.
    void Send(T type, float value = 0) {
        platform_->queued.push_back({type, 0, value, 0, 0});
        Frames(1);
    }
    float RunnerZ() const { return player->character->transform()->position().z; }
    std::vector<nlohmann::json> Traced(const std::string& event) {
        std::vector<nlohmann::json> out;
        std::ifstream in(trace_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == event) out.push_back(j);
        }
        return out;
    }

    MenuPause* pause = nullptr;
    AwayPlatform* platform_ = nullptr;
    std::filesystem::path trace_;
};

struct AwayCase {
    T news;
    float value;
    const char* why;
};

class PauseOnReturn : public PauseTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(PauseOnReturn, NoGameTimePassesUntilTheTap) {
    Play();
    const float z = RunnerZ();
    const double time = engine::Time::time;
    Send(GetParam().news, GetParam().value);
    EXPECT_TRUE(pause->paused());
    EXPECT_TRUE(pause->screen->activeInHierarchy());
    Send(T::FocusGained);  // back: the run still waits for the player
    Seconds(3);
    EXPECT_EQ(RunnerZ(), z) << "the runner moved while paused";
    EXPECT_EQ(engine::Time::time, time) << "game time passed while paused";
    EXPECT_EQ(game->state(), Game::States::Playing);

    ASSERT_TRUE(engine::TapWidget(app->scene(), *pause->screen));
    Frames(1);
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(pause->screen->activeInHierarchy());
    Seconds(1);
    EXPECT_NEAR(RunnerZ() - z, 31.25f, 2.0f) << "the run goes on at its speed";

    auto pauses = Traced("pause");
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].value("why", ""), GetParam().why);
    EXPECT_EQ(Traced("resume").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Away, PauseOnReturn,
                         ::testing::Values(AwayCase{T::FocusLost, 0, "focus"}, AwayCase{T::FrameGap, 4.0f, "gap"}),
                         [](const auto& info) { return std::string(info.param.why); });

TEST_F(PauseTest, OnlyARunPausesAndTheNewsOfOneAbsenceShowsOneScreen) {
    Play();
    Send(T::FocusLost);
    Send(T::FrameGap, 2.0f);  // the hidden page's missing frames: the same absence
    EXPECT_EQ(Traced("pause").size(), 1u);
    ASSERT_TRUE(engine::TapWidget(app->scene(), *pause->screen));
    Frames(1);

    // Back home, focus lost and gaps leave the menus as they are.
    game->setState(Game::States::Home);
    Frames(1);
    Send(T::FocusLost);
    Send(T::FrameGap, 1.0f);
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(pause->screen->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(Traced("pause").size(), 1u);
}

TEST_F(PauseTest, LeavingTheRunWhilePausedGivesTheTimeBack) {
    Play();
    Send(T::FocusLost);
    ASSERT_TRUE(pause->paused());
    Menus::Of(*game)->menuGame->bBack->Press();  // the back key's way home, past the pause
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(pause->screen->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(Traced("resume").size(), 1u);
}

// An ad on screen holds the game's time itself: a pause under it would take the ad's stopped clock
// for the game's, and the run would go on under the pause screen once the ad gave the time back.
TEST_F(PauseTest, AnAdOnScreenKeepsTheTimeAndNoPauseComesOfIt) {
    Play("house");
    auto* ads = app->scene().FindComponent<AdsManager>();
    ASSERT_TRUE(ads);
    Menus::Of(*game)->menuGame->bSkip->Press();  // skipping the level is paid with a rewarded ad
    Frames(1);
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());
    Send(T::FocusLost);
    EXPECT_FALSE(pause->paused());
    EXPECT_TRUE(Traced("pause").empty());
}

// An ad shown to nobody waits for the player: left under the interstitial before a run, it stays
// until they are back and then runs out, and the run starts with them there; left under a
// rewarded one, it earns nothing while they are away.
TEST_F(PauseTest, AnAdOnScreenWaitsWhileThePlayerIsAway) {
    AtHome("house");
    auto* ads = app->scene().FindComponent<AdsManager>();
    ASSERT_TRUE(ads);
    ads->pacing.firstAfterWins = 0;
    ads->pacing.firstAfterPlay = 0;
    Menus::Of(*game)->menuHome->bPlay->Press();
    Frames(1);
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());
    Send(T::FocusLost);
    Seconds(2 * ads->interstitialLength);
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible()) << "the ad ran out with nobody there";
    EXPECT_EQ(game->state(), Game::States::Home) << "the run began without the player";
    Send(T::FocusGained);
    Seconds(ads->interstitialLength + 0.1);
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    ASSERT_EQ(game->state(), Game::States::Playing);
    const float z = RunnerZ();
    Seconds(1);
    EXPECT_GT(RunnerZ() - z, 20.0f) << "the run did not go on";
    EXPECT_TRUE(Traced("pause").empty());

    bool earned = false;
    ASSERT_TRUE(ads->ShowRewarded([&](bool e) { earned = e; }));
    Send(T::FocusLost);
    Seconds(2 * ads->rewardedLength);
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_FALSE(earned) << "a rewarded ad earned its reward with nobody watching";
    Send(T::FocusGained);
    Seconds(ads->rewardedLength + 0.1);
    EXPECT_TRUE(earned);

    // Back without a word from the platform: a finger on the screen is the player.
    earned = false;
    ASSERT_TRUE(ads->ShowRewarded([&](bool e) { earned = e; }));
    Send(T::FocusLost);
    Seconds(2 * ads->rewardedLength);
    ASSERT_FALSE(earned);
    platform_->queued.push_back({T::PointerDown, 1, 200, 400, 0});
    platform_->queued.push_back({T::PointerUp, 1, 200, 400, 0});
    Seconds(ads->rewardedLength + 0.1);
    EXPECT_TRUE(earned);
}

}  // namespace
