/*
 * Exercises the game's service managers together in a small scene: sound, haptics, ads, settings,
 * level reports and the connection screen. The fixture builds them under one OVManager, with a
 * private clock, key-value store and data folder, and the tests steer them through the scene's
 * ServiceOptions. Time moves only when a test ticks the scene, so guards, ad lengths and notices
 * are checked by counting frames. Interstitial pacing is also tested by itself, as a plain object
 * fed with played seconds and run results.
 */
#include <gtest/gtest.h>
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

#include <filesystem>
#include <fstream>

#include "engine/app/EngineState.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/NoInternetManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SettingManager.hpp"
#include "game/services/SoundManager.hpp"
#include "game/services/VibrationManager.hpp"

using namespace Orvane;
using engine::Time;

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoots({RH_RESOURCES_DIR});  // the string tables the labels read
        // The folder is set before the OVManager exists, so the managers never start with another
        // data folder.
        options().dataDir = dir = std::filesystem::temp_directory_path() / ("rh-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto* root = scene.CreateGameObject("OVManager");
        // The root stays inactive until the managers are attached and the ad screen is assigned,
        // so nothing under it goes live in a half-built tree.
        root->SetActive(false);
        ov = root->AddComponent<OVManager>();
        sound = scene.CreateGameObject("Sound", root->transform())->AddComponent<SoundManager>();
        haptics = scene.CreateGameObject("Vibration", root->transform())->AddComponent<VibrationManager>();
        ads = scene.CreateGameObject("Ads", root->transform())->AddComponent<AdsManager>();
        screen = scene.CreateGameObject("AdScreen", root->transform());
        screen->SetActive(false);
        ads->adScreen = screen;
        settings = scene.CreateGameObject("Settings", root->transform())->AddComponent<SettingManager>();
        root->SetActive(true);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // This game's services options (its scene's context).
    ServiceOptions& options() { return GameContext::Of(scene).Value<ServiceOptions>(); }
    // Each frame is 0.02 s by default, so Frames(10) passes 0.2 s of real time, whatever the time
    // scale is.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) scene.Tick(dt);
    }
    std::filesystem::path dir;
    // Declaration order matters from here: the scope makes this state current before the scene is
    // constructed, and reverse destruction takes the scene down while its clock and store still
    // exist.
    engine::EngineState state;  // the test's own clock and store (empty, in memory)
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
    OVManager* ov = nullptr;
    SoundManager* sound = nullptr;
    VibrationManager* haptics = nullptr;
    AdsManager* ads = nullptr;
    SettingManager* settings = nullptr;
    engine::GameObject* screen = nullptr;
};

TEST_F(ServicesTest, SecondRootRemovesItselfAndManagersAreFound) {
    auto* other = scene.CreateGameObject("Other")->AddComponent<OVManager>();
    // The object is watched through a Ref, which turns false once the object is destroyed; the raw
    // pointer must not be used after the next frame.
    engine::Ref<engine::GameObject> otherObject(other->gameObject());
    Frames(1);
    EXPECT_FALSE(otherObject);
    EXPECT_EQ(GameContext::Of(scene).Get<OVManager>(), ov);
    EXPECT_EQ(ov->soundManager(), sound);
    EXPECT_EQ(ov->adsManager(), ads);
    EXPECT_EQ(ov->ovManager(), ov);
}

TEST_F(ServicesTest, LevelReportsArePaired) {
    ov->OnGameStarted(3);
    ov->OnGameStarted(3);  // ignored: a pair is open
    ov->OnGameFinished(true, 0);
    ov->OnGameFinished(true, 0);  // ignored: nothing open
    // The file is read while the manager is still alive, so both reports must have reached the
    // disk by the time their calls returned.
    std::ifstream in(dir / "analytics.jsonl");
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"OnGameStarted\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"complete\":true"), std::string::npos);
}

TEST_F(ServicesTest, RepeatGuardDropsTheSameEffectWithinItsDelta) {
    EXPECT_TRUE(sound->PlayEffect("Jump", 1, "", 0.03f));
    EXPECT_FALSE(sound->PlayEffect("Jump", 1, "", 0.03f));
    EXPECT_TRUE(sound->PlayEffect("Fire", 1, "", 0.03f));  // another channel
    // Two frames make 0.04 s, just past the 0.03 s guard; one frame, 0.02 s, would still be inside
    // it.
    Frames(2);
    EXPECT_TRUE(sound->PlayEffect("Jump", 1, "", 0.03f));
    EXPECT_TRUE(haptics->LightImpact(0.03f, ""));
    EXPECT_FALSE(haptics->LightImpact(0.03f, ""));
    // Passes right after a light impact because each kind of impact has its own guard.
    EXPECT_TRUE(haptics->SoftImpact(0.03f, ""));
}

TEST_F(ServicesTest, PlayerSwitchesAreStoredInTheSharedKeySpace) {
    settings->ToggleSound();
    settings->ToggleVibration();
    // The fallback of -1 separates a switch stored as off (0) from one that was never written.
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("SOUND1", -1), 0);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("VIBRATION1", -1), 0);
    EXPECT_FALSE(sound->PlayEffect("Jump", 1, "", 0.03f));
    EXPECT_FALSE(haptics->LightImpact(0.03f, ""));
    auto* panel = scene.CreateGameObject("SettingsScreen");
    panel->SetActive(false);
    settings->screen = panel;
    settings->Show();
    EXPECT_TRUE(settings->visible());
    settings->Hide();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ServicesTest, ReduceMotionFollowsTheSystemUntilThePlayerChooses) {
    EXPECT_FALSE(ov->settings().reduceMotionOn());
    settings->ToggleReduceMotion();
    EXPECT_TRUE(ov->settings().reduceMotionOn());
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("REDUCEMOTION1", -1), 1);

    // Clears the choice stored above; the second scene uses the same store and would otherwise
    // read that instead of its own options.
    engine::KeyValueStore::Default().DeleteAll();
    engine::Scene other;
    GameContext::Of(other).Value<ServiceOptions>().reduceMotion = true;
    OVManager* asked = other.CreateGameObject("OVManager")->AddComponent<OVManager>();
    EXPECT_TRUE(asked->settings().reduceMotionOn()) << "the system's wish while nothing is stored";
    asked->settings().setReduceMotionOn(false);
    EXPECT_FALSE(asked->settings().reduceMotionOn()) << "the player's choice wins";
}

// Under these three policies no ad screen opens, so both kinds of ad must answer inside the call.
// The policy is read at each request, which lets one manager run through all the cases.
TEST_F(ServicesTest, PoliciesDecideWhatTheCallbacksGet) {
    struct Case {
        AdsPolicy policy;
        bool rewarded;
    } cases[] = {{AdsPolicy::Reward, true}, {AdsPolicy::Fail, false}, {AdsPolicy::None, false}};
    for (auto c : cases) {
        options().ads = c.policy;
        int continued = 0;
        EXPECT_FALSE(ads->ShowInterstitial([&] { ++continued; }));
        EXPECT_EQ(continued, 1);  // at once, before the call returns
        // Starting at -1 tells a callback that never ran from one that reported no reward (0).
        int got = -1;
        ads->ShowRewarded([&](bool ok) { got = ok; });
        EXPECT_EQ(got, c.rewarded ? 1 : 0);
        EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    }
}

// Follows house ads through an early close, a full watch and the interstitial's pacing. An
// interstitial that is held back returns false but still runs its continuation, since the game's
// flow waits on it.
TEST_F(ServicesTest, HouseAdsPauseTimeRewardOnlyWhenWatchedAndArePaced) {
    options().ads = AdsPolicy::House;
    int got = -1;
    EXPECT_TRUE(ads->ShowRewarded([&](bool ok) {
        got = ok;
        EXPECT_EQ(Time::timeScale, 1.0f);  // restored before the callback
    }));
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Only 0.2 s pass, and the time scale is 0, so the ad is still up when it is closed.
    Frames(10);
    ads->CloseAd();  // closed early: no reward
    EXPECT_EQ(got, 0);
    EXPECT_FALSE(screen->activeSelf());

    ads->ShowRewarded([&](bool ok) { got = ok; });
    // The ad must count unscaled time, as game time is stopped. The two extra frames cover the
    // truncation to int: a 5 s ad would get 252 frames, or 5.04 s.
    Frames(int(ads->rewardedLength / 0.02f) + 2);
    EXPECT_EQ(got, 1);

    int continued = 0;
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++continued; }));  // no level won yet
    EXPECT_EQ(continued, 1);
    // Puts the wins and the play time exactly on their thresholds, which must already be enough.
    ads->pacing.levelsWon = ads->pacing.firstAfterWins;
    ads->pacing.Played(ads->pacing.firstAfterPlay);
    EXPECT_TRUE(ads->ShowInterstitial([&] { ++continued; }));
    // Still 1: with an ad on screen the continuation waits until the ad ends.
    EXPECT_EQ(continued, 1);
    Frames(int(ads->interstitialLength / 0.02f) + 2);
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(ads->ShowInterstitial([&] { ++continued; }));  // paced
    EXPECT_EQ(continued, 3);
}

TEST(InterstitialPacing, ComesAfterTheFourthWinAndThreeMinutesAtMostOnceAMinuteNeverAfterALoss) {
    // A session: seconds played before each finished run, how it ended, then whether the
    // interstitial on the way to the next run may come.
    struct Step {
        double played;
        bool won;
        bool allowed;
    };
    // Play time adds up to 171.8 s at the fourth win and 201.8 s at the fifth, the first to pass
    // both limits. After that the count runs from the last ad: 30 s is too soon, 65 s falls on a
    // loss, and 70 s on a win is allowed. The last two steps repeat this with 70 s on a loss and
    // 95 s on a win.
    const Step session[] = {
        {42.7, true, false},  // first win: too early in every way
        {43.8, true, false},
        {45.3, true, false},  // third win, 131.8 s in
        {40.0, true, false},  // fourth win, but under three minutes of play
        {30.0, true, true},   // 201.8 s: the first one
        {30.0, true, false},  // 30 s of play since: too soon
        {35.0, false, false}, // a minute since, but right after a loss
        {5.0, true, true},
        {70.0, false, false},
        {25.0, true, true},
    };
    InterstitialPacing pacing;
    int won = 0;
    for (size_t i = 0; i < std::size(session); ++i) {
        const Step& s = session[i];
        // The order mirrors a real run: time played, then the win count, then the result, and only
        // then the question. Asking earlier would judge the run by the previous result.
        pacing.Played(s.played);
        if (s.won) pacing.levelsWon = ++won;
        pacing.RunEnded(s.won);
        EXPECT_EQ(pacing.Allows(), s.allowed) << "step " << i << ": " << pacing.HeldBy();
        // Only an ad that was allowed is marked as shown; marking a refused one would restart the
        // minute and shift the later steps.
        if (pacing.Allows()) pacing.Shown();
    }
}

TEST_F(ServicesTest, ConnectivityScreenFollowsTheReport) {
    auto* net = scene.CreateGameObject("Net", ov->transform())->AddComponent<NoInternetManager>();
    auto* overlay = scene.CreateGameObject("Overlay");
    overlay->SetActive(false);
    net->screen = overlay;
    options().forcedOnline = false;
    // The check is called directly, so the overlay must follow the forced report within the call,
    // without a frame passing.
    net->CheckInternet();
    EXPECT_TRUE(overlay->activeSelf());
    options().forcedOnline = true;
    net->CheckInternet();
    EXPECT_FALSE(overlay->activeSelf());
    }

TEST_F(ServicesTest, TheHouseCloseButtonWarnsOnARewardedAdAndAMissingAdIsSaidBriefly) {
    auto* label = scene.CreateGameObject("CloseLabel", screen->transform())->AddComponent<engine::Text>();
    ads->tClose = label;
    auto* notice = scene.CreateGameObject("NoAdNotice");
    notice->SetActive(false);
    ads->noAdNotice = notice;

    options().ads = AdsPolicy::House;
    ads->ShowRewarded([](bool) {});
    EXPECT_EQ(label->text, "Close: no reward");
    ads->CloseAd();
    // Meets the pacing limits, otherwise the interstitial would be held back and the label would
    // keep the rewarded ad's text.
    ads->pacing.levelsWon = ads->pacing.firstAfterWins;
    ads->pacing.Played(ads->pacing.firstAfterPlay);
    ads->ShowInterstitial([] {});
    EXPECT_EQ(label->text, "Close");
    ads->CloseAd();
    EXPECT_FALSE(notice->activeSelf());

    options().ads = AdsPolicy::None;
    // Starts as true so that the false below proves the callback ran.
    bool got = true;
    ads->ShowRewarded([&](bool ok) { got = ok; });
    EXPECT_FALSE(got);
    EXPECT_TRUE(notice->activeSelf());
    // With game time stopped, a notice counting scaled time would never go away.
    Time::timeScale = 0;  // the notice goes in real time
    Frames(int(ads->noticeTime / 0.02f) + 2);
    EXPECT_FALSE(notice->activeSelf());
    Time::timeScale = 1;
}

TEST_F(ServicesTest, SettingsSwitchesShowOnAndOffInTheirColour) {
    auto button = [&](const char* name) {
        auto* go = scene.CreateGameObject(name);
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        scene.CreateGameObject("Label", go->transform())->AddComponent<engine::Text>();
        return b;
    };
    settings->bSound = button("bSound");
    settings->bMusic = button("bMusic");
    settings->bVibration = button("bVibration");
    // Pressing before this frame would do nothing, as the buttons have no handlers until then.
    Frames(1);  // the switches are wired and labelled on the first frame
    auto colour = [](engine::Button* b) { return b->gameObject()->GetComponent<engine::Image>()->color; };
    engine::Color before = colour(settings->bSound.get());
    settings->bSound->Press();
    EXPECT_FALSE(colour(settings->bSound.get()) == before);
    // The expected colour comes from the stored setting, so the test holds whichever state the
    // press leads to, while the line above proves that something changed.
    EXPECT_TRUE(colour(settings->bSound.get()) == (ov->settings().soundOn() ? settings->onColor : settings->offColor));
    EXPECT_EQ(settings->bSound->gameObject()->GetComponentInChildren<engine::Text>()->text,
              ov->settings().soundOn() ? "Sound: on" : "Sound: off");
}

TEST_F(ServicesTest, RetryOnTheNoConnectionScreenLooksAgainAtOnce) {
    auto* net = scene.CreateGameObject("Net", ov->transform())->AddComponent<NoInternetManager>();
    auto* overlay = scene.CreateGameObject("Overlay");
    net->screen = overlay;
    options().forcedOnline = false;
    net->CheckInternet();
    ASSERT_TRUE(overlay->activeSelf());
    options().forcedOnline = true;  // the network is back
    // No frame runs between the retry and the check, so Retry has to look at the connection itself
    // and not leave it to a later poll.
    net->Retry();
    EXPECT_FALSE(overlay->activeSelf());
    }

}  // namespace
