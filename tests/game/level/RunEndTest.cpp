// The end of a run as a player meets it on the real content: the phone comes to rest soon after
// its battery dies, a pickup latch never outlives its map, and the back key leaves the skins and
// win menus the way their buttons would.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/Battery.hpp"
#include "game/apps/BtApp.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/core/DataManager.hpp"
#include "game/course/End.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/core/SkinManager.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class RunEndTest : public testing_support::BootedGame {
protected:
    void SetUp() override { Boot(); }
    void Play() {
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    // Past the first map's last obstacle: the runner reaches the finish line by itself.
    void RunToTheFinish() {
        Play();
        player->character->transform()->setPosition({0, 0, 880});
        double start = engine::Time::time;
        while (!player->batteryScreen->gameObject()->activeSelf() && engine::Time::time - start < 20) Frames(1);
        ASSERT_TRUE(player->batteryScreen->gameObject()->activeSelf());
    }
    // Steers towards the nearest battery pickup ahead on the bonus track.
    void SteerIntoTheNextPickup() {
        const float z = player->character->transform()->position().z;
        float best = 1e9f;
        for (Battery* b : app->scene().FindComponents<Battery>()) {
            engine::Vec3 p = b->transform()->position();
            if (p.z > z && p.z - z < best) best = p.z - z, player->character->destination.x = p.x;
        }
    }
    void PressEscape() {
        engine::Input::current()->Push({engine::PlatformEvent::Type::KeyDown, 0, 0, 0, engine::KeyCode::Escape});
        engine::Input::current()->Push({engine::PlatformEvent::Type::KeyUp, 0, 0, 0, engine::KeyCode::Escape});
        Frames(1);
    }
    void LeaveAfterTheLine(bool byKey) {
        RunToTheFinish();
        ASSERT_TRUE(Menus::Of(*game)->menuGame->bBack->gameObject()->activeInHierarchy());  // Home is on show
        Seconds(1);
        if (byKey) PressEscape();
        else Menus::Of(*game)->menuGame->bBack->Press();
        Frames(2);
        ASSERT_EQ(game->state(), Game::States::Win);
        EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 2);  // the level advances
        EXPECT_GT(player->dataManager()->GetScore(), 0);                        // the distance counts
        Menus::Of(*game)->menuGame->bSkip->Press();  // Skip at the same moment: still the one win
        Frames(2);
        EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 2);
    }
    std::vector<engine::GameObject*> VisibleSkins() {
        std::vector<engine::GameObject*> shown;
        for (auto& d : game->context().Get<SkinManager>()->skinsData)
            if (d.modelRef && d.modelRef->activeSelf()) shown.push_back(d.modelRef.get());
        return shown;
    }
};

TEST_F(RunEndTest, ARunnerPastTheLineFinishesWhereverItCrossedIt) {
    // Over the trigger, or beside it on a widened road or a side road: the line still counts.
    Play();
    End* end = app->scene().FindComponent<End>();
    ASSERT_TRUE(end);
    end->gameObject()->GetComponent<engine::BoxCollider>()->setEnabled(false);
    player->character->transform()->setPosition({0, 0, end->transform()->position().z - 20});
    Seconds(1.5);
    EXPECT_TRUE(end->counting());
    EXPECT_EQ(game->state(), Game::States::Playing);
}

TEST_F(RunEndTest, NoAppLiftsThePhoneAboveTheCeiling) {
    // As a wifi tapped again and again: a kick up every half second.
    Play();
    engine::Rigidbody* body = player->character->rb();
    float highest = 0;
    for (int f = 0; f < 240; ++f) {
        if (f % 30 == 0) body->AddForce({0, 600, 0});
        Frames(1);
        highest = std::max(highest, player->character->transform()->position().y);
    }
    EXPECT_GT(highest, Character::kFlightCeiling - 1);
    EXPECT_LT(highest, Character::kFlightCeiling + 0.5f);
}

TEST_F(RunEndTest, ThePhoneComesToRestWithinTwoSecondsOfItsBatteryDying) {
    RunToTheFinish();
    double start = engine::Time::time;
    while (!player->character->Freeze && engine::Time::time - start < 60) Frames(1);
    ASSERT_TRUE(player->character->Freeze);
    double died = engine::Time::time;
    engine::Rigidbody* body = player->character->rb();
    while (body->velocity().Length() > 0.1f && engine::Time::time - died < 10) Frames(1);
    EXPECT_LE(engine::Time::time - died, 2.0);
    while (game->state() == Game::States::Playing && engine::Time::time - died < 10) Frames(1);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_LE(engine::Time::time - died, 3.5);
    // The win menu shows the distance run after the line, which is the new best.
    const std::string& shown = Menus::Of(*game)->menuWin->tScore->text;
    std::string score = shown.substr(0, shown.find('\n'));
    EXPECT_NE(score, "00 m");
    EXPECT_EQ(shown, score + "\nBest " + score);
}

TEST_F(RunEndTest, TheLevelIsShownOnTheHomeMenuAndDuringTheRun) {
    Frames(1);
    EXPECT_EQ(Menus::Of(*game)->menuHome->tMapLevel->text, "Level 1");
    Play();
    EXPECT_EQ(Menus::Of(*game)->menuGame->tMapLevel->text, "Level 1");
    game->Win();
    Frames(2);
    Menus::Of(*game)->menuWin->bNext->Press();  // the road
    Seconds(4);
    Menus::Of(*game)->menuWin->bNext2->Press();  // on to the next level
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(Menus::Of(*game)->menuHome->tMapLevel->text, "Level 2");
}

TEST_F(RunEndTest, TheScoreStaysUnderTheRunnerWhereverItSteers) {
    RunToTheFinish();
    auto* end = app->scene().FindComponent<End>();
    ASSERT_TRUE(end && end->scoreText);
    for (float x : {2.2f, -2.2f}) {
        player->character->destination.x = x;
        Seconds(1);
        const float runnerX = player->character->transform()->position().x;
        ASSERT_GT(std::fabs(runnerX), 1.5f) << "the runner steered";
        EXPECT_NEAR(end->scoreText->transform()->position().x, runnerX, 0.3f);
    }
}

TEST_F(RunEndTest, HomeTappedInsideAPickupLeavesNoLatchForTheNextRun) {
    RunToTheFinish();
    double start = engine::Time::time;
    while (!player->isBoosted && engine::Time::time - start < 20) {
        SteerIntoTheNextPickup();
        Frames(1);
    }
    ASSERT_TRUE(player->isBoosted);  // inside a pickup on the bonus track
    Menus::Of(*game)->menuGame->bBack->Press();  // past the line: the win is kept
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    Menus::Of(*game)->menuWin->bNext->Press();
    Seconds(4);
    Menus::Of(*game)->menuWin->bNext2->Press();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Home);
    EXPECT_FALSE(player->isBoosted);
}

// Past the line the level is won: leaving by Home or the back key ends the finish run and keeps it.
TEST_F(RunEndTest, HomeAfterTheLineEndsTheFinishRunAndKeepsTheWin) { LeaveAfterTheLine(false); }
TEST_F(RunEndTest, BackKeyAfterTheLineEndsTheFinishRunAndKeepsTheWin) { LeaveAfterTheLine(true); }

TEST_F(RunEndTest, HomeBeforeTheLineStillGivesTheRunUp) {
    Play();
    Seconds(1);
    Menus::Of(*game)->menuGame->bBack->Press();
    Seconds(0.5);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 1), 1);
}

TEST_F(RunEndTest, EscapeInTheSkinsMenuGoesHomeWearingTheWornSkin) {
    Frames(2);
    Menus::Of(*game)->menuHome->bSkins->Press();
    Frames(2);
    auto* skins = Menus::Of(*game)->menuSkins.get();
    ASSERT_TRUE(skins->gameObject()->activeSelf());
    skins->bNext->Press();  // a locked phone on show
    Frames(1);
    ASSERT_EQ(skins->current(), 1);
    PressEscape();
    EXPECT_FALSE(skins->gameObject()->activeSelf());
    EXPECT_TRUE(Menus::Of(*game)->menuHome->gameObject()->activeSelf());
    EXPECT_EQ(app->scene().FindComponent<DataManager>()->GetCurrentSkin(), 0);
    EXPECT_EQ(VisibleSkins(), std::vector<engine::GameObject*>{game->context().Get<SkinManager>()->skinsData[0].modelRef.get()});
    // Browsing again starts from the worn phone, one model at a time.
    Menus::Of(*game)->menuHome->bSkins->Press();
    Frames(1);
    skins->bNext->Press();
    skins->bNext->Press();
    Frames(1);
    EXPECT_EQ(VisibleSkins().size(), 1u);
}

TEST_F(RunEndTest, EscapeOnTheWinMenuShowsTheRoadThenContinues) {
    Play();
    game->Win();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    PressEscape();
    ASSERT_TRUE(Menus::Of(*game)->menuWin->unlockTree->activeSelf());
    Seconds(4);  // the marker walks to the next level and its padlock opens
    PressEscape();
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Home);
}

// Each app is introduced (the hand and its caption) where the player first meets it: on the level
// whose map first hands it out, and on the first level; elsewhere it comes without a hand.
TEST_F(RunEndTest, AnAppShowsItsHandOnTheLevelThatFirstHandsItOut) {
    auto speed = engine::Resources::Load<engine::Template>("Apps/BtSpeed");
    auto jump = engine::Resources::Load<engine::Template>("Apps/BtJump");
    ASSERT_TRUE(speed && jump);
    auto fingerOf = [&](const engine::Template& t) {
        engine::GameObject* button = Orvane::AppTray::Of(player->context()).Add(t, "option");
        Frames(1);
        auto* app = button->GetComponent<BtApp>();
        return app && app->finger && app->finger->activeSelf();
    };
    auto* data = app->scene().FindComponent<DataManager>();
    int intro = 0;
    {
        engine::GameObject* probe = Orvane::AppTray::Of(player->context()).Add(*speed, "option");
        intro = probe->GetComponent<BtApp>()->IntroLevel();
    }
    ASSERT_GT(intro, 1);
    while (data->GetLevel() < intro) data->NextLevel();
    EXPECT_TRUE(fingerOf(*speed));
    EXPECT_FALSE(fingerOf(*jump));  // met on the first level already
    data->NextLevel();
    EXPECT_FALSE(fingerOf(*speed));
}

}  // namespace
