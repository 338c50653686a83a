// The runner, its control, the finish run and the camera rig, on the real main scene and in
// small scenes built in code.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/core/SkinManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

TEST(Player, ClampAngleKeepsYawWithinItsRange) {
    const std::pair<float, float> cases[] = {{20, 20}, {40, 40}, {100, 40}, {180, 40}, {181, 320},
                                             {300, 320}, {330, 330}, {-20, 340}, {-60, 320}, {0, 0}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(Player::ClampAngle(in, -40, 40), out) << in;
}

TEST(Player, BatteryDrainFallsWithLevelAndUpgrades) {
    EXPECT_NEAR(Player::DrainFactor(1, 1), 0.01 / 1.15, 1e-6);
    EXPECT_NEAR(Player::DrainFactor(100, 0), 0.001, 1e-6);  // ten times slower than level 1
    EXPECT_LT(Player::DrainFactor(5, 3), Player::DrainFactor(5, 2));
    // Without pickups the battery lasts sqrt(baseTime / (50 m)): about 4.8 s for 10 at level 1.
    EXPECT_NEAR(std::sqrt(10 / (50 * Player::DrainFactor(1, 1))), 4.8, 0.05);
}

class RunnerSceneTest : public testing_support::BootedGame {
protected:
    void SetUp() override {
        Boot();
        ch = player->character.get();
    }
    void Play() {
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    Character* ch = nullptr;
};

TEST_F(RunnerSceneTest, RunsAtThePaceOfItsSpeedAndSlidesToItsTarget) {
    EXPECT_FLOAT_EQ(ch->speedBase, 31.25f);
    Play();
    Seconds(0.5);
    float z = ch->transform()->position().z;
    ch->destination = {1.5f, 0, 0};
    Seconds(1);
    EXPECT_NEAR(ch->transform()->position().z - z, 31.25f, 0.6f);
    EXPECT_NEAR(ch->transform()->position().x, 1.5f, 0.05f);
    EXPECT_NEAR(ch->transform()->position().y, 0, 0.02f);
    // Still facing ahead once the sideways motion is over.
    EXPECT_NEAR(ch->transform()->localEulerAngles().y, 0, 0.5f);
    ch->runSpeed = 0;  // no advance, but it still slides sideways
    ch->destination = {-1, 0, 0};
    z = ch->transform()->position().z;
    Seconds(0.5);
    EXPECT_NEAR(ch->transform()->position().z, z, 0.05f);
    EXPECT_NEAR(ch->transform()->position().x, -1, 0.05f);
}

TEST_F(RunnerSceneTest, FinishRunDrainsTheBatteryLaysTheRunnerDownAndWins) {
    Play();
    Seconds(0.3);
    player->StartRoutine(player->End());
    auto* follow = player->cam()->cameraFollow();
    EXPECT_TRUE(follow->endView());
    EXPECT_FALSE(player->canUseApps);
    ASSERT_TRUE(player->batteryScreen);
    EXPECT_TRUE(player->batteryScreen->gameObject()->activeSelf());
    double start = engine::Time::time, emptyAt = 0;
    while (engine::Time::time - start < 30 && game->state() == Game::States::Playing) {
        Frames(1);
        if (!emptyAt && player->timer <= 0) emptyAt = engine::Time::time - start;
    }
    EXPECT_NEAR(emptyAt, 4.8, 0.2);  // level 1, battery level 1, baseTime 10
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_TRUE(ch->Freeze);
    EXPECT_EQ(ch->playerState, PlayerState::Idle);
    EXPECT_NEAR(ch->transform()->localEulerAngles().x, 90, 1);  // flat on its face
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 2);
}

TEST_F(RunnerSceneTest, ARunnerBelowTheCourseLosesAtOnceAndPastTheFinishWins) {
    // Where no water lies beneath (fallen off the road's end, pushed through it) it fell for ever
    // while the game stayed in Playing.
    const struct {
        bool finished;
        Game::States outcome;
    } cases[] = {{false, Game::States::Lose}, {true, Game::States::Win}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finished);
        app.reset();  // a fresh game for each case
        SetUp();
        Play();
        Seconds(0.3);
        if (c.finished) player->StartRoutine(player->End());
        engine::Vec3 at = ch->transform()->position();
        ch->transform()->setPosition({at.x + 40, Player::kBelowCourse - 0.5f, at.z});
        Frames(2);
        EXPECT_EQ(game->state(), c.outcome);
        Seconds(1);
        EXPECT_EQ(game->state(), c.outcome);
    }
}

TEST_F(RunnerSceneTest, TheFinishRunEndsAtEveryLevel) {
    // At level 100,000 the drain is some 9,000 times slower than at level 1: the battery alone
    // would last 7.6 minutes, and pickups made one level last 6.5 hours.
    engine::KeyValueStore::Default().SetInt("LEVEL1", 100000);
    Play();
    Seconds(0.3);
    player->StartRoutine(player->End());
    ch->runSpeed = 0;  // standing where it is: no obstacle and no finish line reaches it meanwhile
    double start = engine::Time::time, emptyAt = 0;
    const double longest = Player::kMaxBatteryRun + 1 + Player::kMaxRestWait + 0.5;
    while (engine::Time::time - start < longest + 1 && game->state() == Game::States::Playing) {
        Frames(1);
        if (!emptyAt && player->timer <= 0) emptyAt = engine::Time::time - start;
    }
    EXPECT_NEAR(emptyAt, Player::kMaxBatteryRun, 0.1);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 100001);
}

TEST_F(RunnerSceneTest, GhostPassesObstaclesForItsTimeThenTheyCountAgain) {
    Play();
    auto& world = engine::PhysicsWorld::Of(app->scene());
    auto* model = GameContext::Of(app->scene()).Get<SkinManager>()->GetModel();
    auto* renderer = model->GetComponent<engine::MeshRenderer>();
    auto before = renderer->sharedMaterial();
    player->Ghost(3);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    EXPECT_NE(renderer->sharedMaterial(), before);
    Seconds(3.1);
    EXPECT_FALSE(world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    EXPECT_EQ(renderer->sharedMaterial(), before);
}

TEST_F(RunnerSceneTest, DragOutsidePlayingChangesNothingAndReleaseFacesForward) {
    ch->destination = {};
    player->GesturePanDelta(0, 0, engine::Input::current()->pan());  // in Home: ignored
    EXPECT_EQ(ch->destination.x, 0);
    Play();
    ch->transform()->setLocalEulerAngles({0, 30, 0});
    player->WatchForward();
    Seconds(0.4);
    EXPECT_NEAR(ch->transform()->localEulerAngles().y, 0, 1);
}

TEST_F(RunnerSceneTest, EndViewSwitchesOnceAndResetsTheBox) {
    auto* follow = player->cam()->cameraFollow();
    engine::Vec3 lo = follow->minP, hi = follow->maxP;
    follow->setEndView(true);
    follow->setEndView(true);
    EXPECT_FLOAT_EQ(follow->minP.x, lo.x - 1);
    EXPECT_FLOAT_EQ(follow->maxP.x, hi.x + 1);
    EXPECT_FLOAT_EQ(follow->latency(), 5);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(follow->latency(), 10);  // the turn completed
    follow->setEndView(false);
    EXPECT_EQ(follow->minP, follow->minPos);
}

TEST_F(RunnerSceneTest, CameraStaysInItsBoxUnlessHardFollowAndKeepsUnfollowedAxes) {
    Play();
    auto* follow = player->cam()->cameraFollow();
    engine::Transform* rig = follow->transform();
    float startY = rig->position().y;
    follow->followAxis.y = false;  // running, the rig would rise to its run framing
    ch->destination = {2.8f, 0, 0};
    Seconds(1.5);
    EXPECT_LE(rig->position().x, follow->maxP.x + 1e-3f);
    EXPECT_NEAR(rig->position().y, startY, 1e-3f);  // y is not followed: it keeps the start's value
    follow->hardFollow = true;
    Seconds(1.5);
    EXPECT_GT(rig->position().x, follow->maxP.x + 0.5f);
}

// Where the phone's body is on screen, as a share of the screen's height from the bottom.
float PhoneHeightOnScreen(Player& p) {
    engine::Vec3 body = p.context().Get<SkinManager>()->GetModel()->transform()->position();
    return p.cam()->ovCamera->WorldToScreenPoint(body).y / float(engine::Screen::height);
}

// The top edge of an overlay widget, in pixels from the bottom of the screen.
float ScreenTopOf(engine::GameObject& widget) {
    engine::Canvas* canvas = nullptr;
    for (engine::Transform* t = widget.transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) canvas = c;
    auto* rt = dynamic_cast<engine::RectTransform*>(widget.transform());
    if (!canvas || !rt) return NAN;
    engine::Vec3 top = rt->TransformPoint(engine::Vec3{rt->rect().center().x, rt->rect().yMax(), 0});
    return canvas->CanvasToDrawSpace().MultiplyPoint3x4(canvas->transform()->InverseTransformPoint(top)).y;
}

TEST_F(RunnerSceneTest, RunningPhoneSitsInTheLowerThirdAndAtRestAbovePlay) {
    auto* follow = player->cam()->cameraFollow();
    engine::Camera* lens = player->cam()->ovCamera.get();
    Frames(2);
    // At rest the whole phone, feet first, stands clear above the PLAY button.
    float feet = lens->WorldToScreenPoint(ch->transform()->position()).y;
    EXPECT_GT(feet, ScreenTopOf(*Menus::Of(*game)->menuHome->bPlay->gameObject()));
    float atRest = PhoneHeightOnScreen(*player);

    Play();
    Seconds(1.5);
    ASSERT_NEAR(follow->targetVelocity().z, ch->speedBase, 0.5f);
    float running = PhoneHeightOnScreen(*player);
    EXPECT_GT(running, 0.1f);
    EXPECT_LT(running, 1.0f / 3) << "at rest " << atRest;
    // No lag at a steady pace: the rig holds its run framing.
    engine::Vec3 wanted = ch->transform()->position() + follow->runOffset;
    EXPECT_NEAR((follow->transform()->position() - wanted).Length(), 0, 0.05f);
    // The road ahead is in view above the phone.
    engine::Vec3 ahead = lens->WorldToViewportPoint(ch->transform()->position() + engine::Vec3{0, 0, 40});
    EXPECT_GT(ahead.y, running);
    EXPECT_LT(ahead.y, 1);
    EXPECT_GT(ahead.z, 0);  // in front of the lens
}

TEST_F(RunnerSceneTest, RunnerLiftedByThePlaneOrTheWifiStaysInView) {
    for (const char* name : {"BtPlane", "BtWifi"}) {
        SCOPED_TRACE(name);
        app.reset();
        Boot();
        ch = player->character.get();
        Play();
        Seconds(0.5);
        auto t = engine::Resources::Load<engine::Template>(std::string("Apps/") + name);
        ASSERT_TRUE(t);
        engine::GameObject* go = Orvane::AppTray::Of(player->context()).Add(*t, "gate");
        Frames(1);
        go->GetComponent<BtApp>()->bAction->Press();
        float highest = 0, lowestOnScreen = 1, highestOnScreen = 0;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            highest = std::max(highest, ch->transform()->position().y);
            float y = PhoneHeightOnScreen(*player);
            lowestOnScreen = std::min(lowestOnScreen, y);
            highestOnScreen = std::max(highestOnScreen, y);
        }
        EXPECT_GT(highest, 2.5f);  // it did lift
        EXPECT_GT(lowestOnScreen, 0.08f);
        EXPECT_LT(highestOnScreen, 0.6f);  // below the middle: the road ahead stays clear
    }
}

// A shake moves the picture, never the lens's pose that steering and taps are measured with.
TEST_F(RunnerSceneTest, ShakeMovesThePictureOnlyAndSettlesBack) {
    auto* cam = player->cam();
    engine::Transform* lens = cam->ovCamera->transform();
    const engine::Vec3 base = lens->localPosition();
    cam->CamShakeHeavy();
    float shaken = 0;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        shaken = std::max(shaken, cam->ovCamera->shakeOffset.Length());
        EXPECT_EQ(lens->localPosition(), base);
    }
    EXPECT_GT(shaken, 0.1f);
    cam->CamShakeMini();  // ends the running shake at once
    Seconds(0.3);
    EXPECT_EQ(cam->ovCamera->shakeOffset, engine::Vec3::Zero());
    EXPECT_EQ(lens->localPosition(), base);
}

}  // namespace
