// Boots the real main scene headless and plays it through the same entry points as a player.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/resources/Resources.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/apps/BtSpeed.hpp"
#include "game/course/Gate.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/core/SkinManager.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/Menus.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"
#include "game/screens/ScreenSettings.hpp"
#include "game/services/AdsManager.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// Plays the booted main scene by pressing buttons found by scene path and by pushing pointer
// events, then reads the outcome from the game, the player and the key-value store. Each test
// calls Boot first, since app, game and player are used straight after it. Every press and pointer
// event is followed by one frame, so the scene has reacted before the next check; longer effects
// are waited for with Seconds.
class MainSceneTest : public testing_support::BootedGame {
protected:
    engine::Button* ButtonAt(const std::string& path) {
        // A missing object and an object without a Button both end as null, so Press reports
        // either one with the path.
        engine::GameObject* go = app->scene().Find(path);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    void Press(const std::string& path) {
        engine::Button* b = ButtonAt(path);
        // A failed ASSERT leaves only Press; the calling test goes on with its next line.
        ASSERT_TRUE(b) << path;
        b->Press();
        Frames(1);
    }
    void Pointer(engine::PlatformEvent::Type type, float x, float y) {
        engine::Input::current()->Push({type, 1, x, y, 0});
        // One frame per event lets a drag arrive as separate steps instead of all within a single
        // frame.
        Frames(1);
    }
    engine::KeyValueStore& store() { return engine::KeyValueStore::Default(); }
};

const std::string kUi = "Main/Game/UI/";

TEST_F(MainSceneTest, FirstFrameShowsHomeWithOneMapBuilt) {
    Boot();
    EXPECT_EQ(game->state(), Game::States::Home);
    ASSERT_TRUE(game->map());
    EXPECT_EQ(app->scene().FindComponents<Map>().size(), 1u);
    EXPECT_TRUE(Menus::Of(*game)->menuHome->gameObject()->activeSelf());
    EXPECT_FALSE(Menus::Of(*game)->menuGame->gameObject()->activeSelf());
    EXPECT_EQ(player->character->playerState, PlayerState::Idle);
}

TEST_F(MainSceneTest, PlayGoesThroughTheInterstitialAndTheRunnerRuns) {
    Boot("house");
    auto* ads = app->scene().FindComponent<AdsManager>();
    ASSERT_TRUE(ads);
    // A player well into the game: past the pacing of the first interstitial.
    ads->pacing.levelsWon = ads->pacing.firstAfterWins;
    ads->pacing.Played(ads->pacing.firstAfterPlay);
    Press(kUi + "MenuHome/bPlay");
    EXPECT_TRUE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(game->state(), Game::States::Home);  // the state changes after the ad
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    Seconds(ads->interstitialLength + 0.1);
    EXPECT_EQ(game->state(), Game::States::Playing);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    float z0 = player->character->transform()->position().z;
    Seconds(1);
    EXPECT_NEAR(player->character->transform()->position().z - z0, 31.25f, 1.5f);
}

TEST_F(MainSceneTest, InterstitialsCountTheGamesWinsAndNeverFollowALoss) {
    Boot("house");
    auto* ads = app->scene().FindComponent<AdsManager>();
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->pacing.levelsWon, 0);
    Press(kUi + "MenuHome/bPlay");
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());  // a new player: none yet
    Seconds(2);
    EXPECT_NEAR(ads->pacing.played, 2, 0.1);  // the seconds of play count
    game->Win();
    Frames(1);
    EXPECT_EQ(ads->pacing.levelsWon, 1);

    ads->pacing.levelsWon = ads->pacing.firstAfterWins;
    ads->pacing.Played(ads->pacing.firstAfterPlay);
    game->setState(Game::States::Home);
    Frames(1);
    Press(kUi + "MenuHome/bPlay");
    ASSERT_TRUE(ads->IsInterstitialOrRewardedVisible());  // paced: one may come
    ads->CloseAd();
    Frames(1);
    ASSERT_EQ(game->state(), Game::States::Playing);
    ads->pacing.Played(ads->pacing.spacing);
    game->Lose();
    Frames(1);
    Menus::Of(*game)->menuLose->bRetry->Press();  // right after the loss: straight back, no ad
    Frames(1);
    EXPECT_FALSE(ads->IsInterstitialOrRewardedVisible());
    EXPECT_EQ(game->state(), Game::States::Home);
}

TEST_F(MainSceneTest, DraggingSteersTheRunnerTowardsTheFinger) {
    Boot();
    Press(kUi + "MenuHome/bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    using T = engine::PlatformEvent::Type;
    Pointer(T::PointerDown, 312, 300);
    // Ten moves, from 330 to 510; the next would be 530, past the limit.
    for (float x = 330; x <= 520; x += 20) Pointer(T::PointerMove, x, 300);
    Seconds(1);
    float right = player->character->transform()->position().x;
    EXPECT_GT(right, 1.0f);
    for (float x = 500; x >= 100; x -= 40) Pointer(T::PointerMove, x, 300);
    Seconds(1);
    // Compared with the place reached before, not with zero: a runner at 2.0 must end left of 0.5.
    EXPECT_LT(player->character->transform()->position().x, right - 1.5f);
    Pointer(T::PointerUp, 100, 300);
}

// A straight wide road and nothing on it, to steer on for as long as a test likes.
const testing_support::RoadMap kOpenRoad = {.width = 12, .length = 600, .roadZ = 290, .finishZ = 560};

// The open road with one gate on it, at z 40, handing out the jump app.
testing_support::RoadMap GateRoad() {
    testing_support::RoadMap road = kOpenRoad;
    road.gates = R"({"template": "Course/Gate", "name": "Gate0", "transform": {"p": [0, 0, 40]},
       "components": [{"type": "Gate", "app": "res:Apps/BtJump"}]})";
    return road;
}

// At a burst of speed a step is longer than the runner and a gate's trigger are deep together:
// wherever the steps fall, the runner passing the gate is handed its app.
class BurstThroughAGateTest : public MainSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(BurstThroughAGateTest, TheGateHandsOutItsAppWhereverTheStepsFall) {
    Boot();
    auto road = MapFromText(GateRoad(), "GateRoad");
    ASSERT_TRUE(road);
    HomeOn(road);
    Press(kUi + "MenuHome/bPlay");
    ASSERT_EQ(game->state(), Game::States::Playing);
    engine::Ref<Gate> gate(app->scene().FindComponent<Gate>());
    ASSERT_TRUE(gate);
    Character* runner = player->character.get();
    runner->transform()->setPosition({0, 0, 30 - GetParam()});
    runner->destination = {0, 0, 30 - GetParam()};
    runner->rb()->setVelocity(engine::Vec3::Zero());
    runner->runSpeed = runner->speedBase * BtSpeed::kBoost;  // what the speed app does
    ASSERT_GT(runner->runSpeed * engine::Time::fixedDeltaTime, 0.8f + 0.4f) << "a burst's step is a long one";
    for (int i = 0; i < 60 && runner->transform()->position().z < 46; ++i) Frames(1);
    ASSERT_GT(runner->transform()->position().z, 45);
    EXPECT_FALSE(gate) << "the gate kept its app";
}

INSTANTIATE_TEST_SUITE_P(Offsets, BurstThroughAGateTest,
                         ::testing::Values(0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f));

// The settings screen shrinks the phone three steps on a run; the retry puts it back to full size,
// and the screen shrinks it as far again (a bar lower than the phone needs all three).
TEST_F(MainSceneTest, AfterARetryTheSettingsScreenShrinksThePhoneAsFarAsTheFirstTime) {
    Boot("none");
    auto road = MapFromText(kOpenRoad, "OpenRoad");
    ASSERT_TRUE(road);
    HomeOn(road);
    engine::Transform* model = player->character->transform()->GetChild(0);
    auto shrinkAllTheWay = [&] {
        Press(kUi + "MenuHome/bPlay");
        ASSERT_EQ(game->state(), Game::States::Playing);
        auto settingsApp = engine::Resources::Load<engine::Template>("Apps/BtSettings");
        ASSERT_TRUE(settingsApp);
        engine::GameObject* button = AppTray::Of(player->context()).Add(*settingsApp, "option");
        ASSERT_TRUE(button);
        Seconds(1);  // popped in
        button->GetComponent<BtApp>()->bAction->Press();
        Frames(1);
        ASSERT_TRUE(player->screenSettings && player->screenSettings->activeSelf());
        auto* screen = player->screenSettings->GetComponent<ScreenSettings>();
        for (int i = 0; i < ScreenSettings::kMaxSteps; ++i) screen->bSizeMinus->Press();
        EXPECT_NEAR(model->localScale().x, 0.7f, 1e-5f);
    };
    shrinkAllTheWay();
    game->Lose();
    Frames(1);
    Menus::Of(*game)->menuLose->bRetry->Press();
    Frames(1);
    ASSERT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(model->localScale(), engine::Vec3::One());
    shrinkAllTheWay();
}

// The phone runs where the thumb rests: a drag begun on one of its apps steers once it leaves the
// app, and coming back over it fires nothing; a press that stays on the app (trembling) taps it.
TEST_F(MainSceneTest, ADragBegunOnAnAppSteersAndATapThatStaysOnItFiresIt) {
    Boot();
    auto road = MapFromText(kOpenRoad, "OpenRoad");
    ASSERT_TRUE(road);
    HomeOn(road);
    Press(kUi + "MenuHome/bPlay");
    engine::GameObject* jump = AppTray::Of(player->context()).Add(*engine::Resources::Load<engine::Template>("Apps/BtJump"), "option");
    ASSERT_TRUE(jump);
    Seconds(1);  // popped in
    BtApp* app = jump->GetComponent<BtApp>();
    ASSERT_TRUE(app && app->bAction);
    int fired = 0;
    app->bAction->AddListener([&] { ++fired; });
    auto centre = [&] {
        auto hit = app->HitRect();
        return engine::Vec2{(*hit)[0] + (*hit)[2] / 2, (*hit)[1] + (*hit)[3] / 2};
    };
    using T = engine::PlatformEvent::Type;

    const engine::Vec2 c = centre();
    const float before = player->character->transform()->position().x;
    Pointer(T::PointerDown, c.x, c.y);
    for (int i = 1; i <= 8; ++i) Pointer(T::PointerMove, c.x - 25.0f * i, c.y);
    Seconds(0.5);
    EXPECT_LT(player->character->transform()->position().x, before - 0.5f) << "the drag did not steer";
    for (int i = 7; i >= 0; --i) Pointer(T::PointerMove, c.x - 25.0f * i, c.y);
    Pointer(T::PointerUp, c.x, c.y);
    EXPECT_EQ(fired, 0) << "a drag came back over the app and fired it";

    Seconds(1);
    ASSERT_EQ(game->state(), Game::States::Playing);
    const engine::Vec2 a = centre();
    Pointer(T::PointerDown, a.x, a.y);
    Pointer(T::PointerMove, a.x + 6, a.y - 4);
    Pointer(T::PointerMove, a.x - 5, a.y + 3);
    Pointer(T::PointerUp, a.x - 5, a.y + 3);
    EXPECT_EQ(fired, 1) << "a trembling tap on the app did not fire it";
}

TEST_F(MainSceneTest, HomeButtonRebuildsTheSameMap) {
    Boot();
    Map* first = game->map();
    // The Ref turns false when the map is destroyed, which the raw pointer could not show.
    engine::Ref<Map> firstRef(first);
    Press(kUi + "MenuHome/bPlay");
    Seconds(1);
    Press(kUi + "MenuGame/bBack");
    EXPECT_EQ(game->state(), Game::States::Home);
    Frames(1);
    EXPECT_FALSE(firstRef);  // the old map is gone
    ASSERT_TRUE(game->map());
    EXPECT_EQ(game->map()->gameObject()->name, "Map0");
    EXPECT_NEAR(player->character->transform()->position().z, 0, 0.05f);  // the runner is back at the start
    // The default equals the expected value, so an absent key passes too: going home early must
    // not raise the level.
    EXPECT_EQ(store().GetInt("LEVEL1", 1), 1);
}

TEST_F(MainSceneTest, SkinUnlockedForARewardedAdIsStoredAndWorn) {
    Boot();
    Press(kUi + "MenuHome/bSkins");
    auto* skins = Menus::Of(*game)->menuSkins.get();
    ASSERT_TRUE(skins->gameObject()->activeSelf());
    Press(kUi + "MenuSkins/bNext");
    EXPECT_EQ(skins->current(), 1);
    Press(kUi + "MenuSkins/bSelect");  // locked: the rewarded ad unlocks and selects it
    EXPECT_EQ(store().GetInt("PHONESKIN11", 0), 1);
    EXPECT_EQ(store().GetInt("PHONESKIN1", 0), 1);
    EXPECT_TRUE(Menus::Of(*game)->menuHome->gameObject()->activeSelf());
    auto* manager = game->context().Get<SkinManager>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->GetModel()->activeSelf());
    EXPECT_EQ(manager->GetModel()->name, "Skin1");
    EXPECT_FALSE(manager->skinsData[0].modelRef->activeSelf());
}

TEST_F(MainSceneTest, BatteryUpgradeStoresTheNextLevelAndRelabels) {
    Boot();
    auto* label = Menus::Of(*game)->menuHome->tLevel.get();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "Lv. 1");
    Press(kUi + "MenuHome/BatteryPanel/bBatteryUp");
    EXPECT_EQ(store().GetInt("BatteryLvl1", 0), 2);
    EXPECT_EQ(label->text, "Lv. 1");  // the label follows 0.2 s later
    Seconds(0.3);
    EXPECT_EQ(label->text, "Lv. 2");
}

// The system asking for less motion turns the switch on until the player says otherwise, and the
// player's word is stored beside the other switches.
TEST_F(MainSceneTest, ReduceMotionSwitchStartsAtTheSystemsWishAndKeepsThePlayersChoice) {
    GameOptions asked;
    asked.reduceMotion = true;
    Boot("reward", asked);
    Press(kUi + "MenuHome/bSetting");
    engine::GameObject* row = app->scene().Find("Main/OVManager/Overlay/Settings/bReduceMotion");
    ASSERT_TRUE(row && row->activeInHierarchy());
    auto label = [row] { return row->GetComponentInChildren<engine::Text>()->text; };
    EXPECT_EQ(label(), "Reduce motion: on");
    EXPECT_FALSE(store().HasKey("REDUCEMOTION1")) << "nothing chosen yet";
    Press("Main/OVManager/Overlay/Settings/bReduceMotion");
    EXPECT_EQ(label(), "Reduce motion: off");
    EXPECT_EQ(store().GetInt("REDUCEMOTION1", -1), 0);
    for (const char* kept : {"SOUND1", "MUSIC1", "VIBRATION1"}) EXPECT_FALSE(store().HasKey(kept)) << kept;
}

TEST_F(MainSceneTest, RewardRefusedLeavesEverythingAsItWas) {
    Boot("fail");
    Press(kUi + "MenuHome/BatteryPanel/bBatteryUp");
    Seconds(0.3);
    EXPECT_EQ(store().GetInt("BatteryLvl1", 1), 1);
    EXPECT_EQ(Menus::Of(*game)->menuHome->tLevel->text, "Lv. 1");
}

}  // namespace
