// The app framework: taps, the gate while apps may not be used, the cooldown, the press
// animation, the tutorial finger and wear over map creations.
#include "AppsWorld.hpp"

namespace apps_test {
namespace {

// Counts the abilities fired.
class CountingApp : public Orvane::BtApp {
public:
    void Action() override {
        BtApp::Action();
        ++actions;
    }
    int actions = 0;
};

using BtAppTest = AppsWorld;

TEST_F(BtAppTest, TwoTapsWithinTheCooldownFireOnce) {
    LogRecorder log;
    auto* app = SpawnApp<CountingApp>("Counter");
    Frames(1);
    app->bAction->Press();
    EXPECT_EQ(app->actions, 1);
    EXPECT_FALSE(app->bAction->interactable());
    Seconds(0.3);
    app->bAction->Press();  // meets a cooling button: not even the log line
    EXPECT_EQ(app->actions, 1);
    EXPECT_EQ(log.Count("App button clicked Counter"), 1);
    Seconds(0.25);  // 0.55 s after the first tap
    EXPECT_TRUE(app->bAction->interactable());
    app->bAction->Press();
    EXPECT_EQ(app->actions, 2);
    EXPECT_EQ(log.Count("App button clicked Counter"), 2);
}

TEST_F(BtAppTest, TapWhileAppsAreBlockedOnlyLogs) {
    LogRecorder log;
    auto* app = SpawnApp<CountingApp>("Counter");
    Frames(1);
    player->canUseApps = false;
    app->bAction->Press();
    app->bAction->Press();  // still Ready: it can be tapped again at once
    EXPECT_EQ(app->actions, 0);
    EXPECT_TRUE(app->bAction->interactable());
    EXPECT_EQ(log.Count("App button clicked Counter"), 2);
    EXPECT_EQ(app->transform()->localScale(), Vec3::One());  // no press animation either
    player->canUseApps = true;
    app->bAction->Press();
    EXPECT_EQ(app->actions, 1);
}

TEST_F(BtAppTest, PressShrinksToHalfAndBackAndFiresTheAnimatorTrigger) {
    auto* app = SpawnApp<CountingApp>();
    Frames(1);
    app->bAction->Press();
    Seconds(0.24);
    EXPECT_NEAR(app->transform()->localScale().x, 0.5f, 0.05f);
    EXPECT_TRUE(app->gameObject()->GetComponent<engine::Animator>()->IsInState("Action"));
    Seconds(0.3);
    EXPECT_EQ(app->transform()->localScale(), Vec3::One());
}

TEST_F(BtAppTest, FingerShowsOnTheFirstLevelOnly) {
    struct Case {
        int level;
        bool finger;
    } cases[] = {{1, true}, {2, false}, {7, false}};
    for (auto c : cases) {
        engine::KeyValueStore::Default().SetInt("LEVEL1", c.level);
        auto* app = SpawnApp<CountingApp>();
        EXPECT_FALSE(app->finger->activeSelf());  // not before its first frame
        Frames(1);
        EXPECT_EQ(app->finger->activeSelf(), c.finger) << "level " << c.level;
    }
}

TEST_F(BtAppTest, ThreeHitPointsLastTwoMapCreations) {
    auto* lasting = SpawnApp<CountingApp>("Bonus");
    lasting->hp = 3;
    engine::Ref<engine::GameObject> bonus(lasting->gameObject());
    engine::Ref<engine::GameObject> gateApp(SpawnApp<CountingApp>("FromGate")->gameObject());
    Frames(1);
    CreateMap();
    Frames(1);
    EXPECT_FALSE(gateApp);  // hp 1: gone with the first new map
    ASSERT_TRUE(bonus);
    EXPECT_EQ(lasting->hp, 2);
    CreateMap();
    Frames(1);
    ASSERT_TRUE(bonus);
    EXPECT_EQ(lasting->hp, 1);
    CreateMap();
    Frames(1);
    EXPECT_FALSE(bonus);
}

TEST_F(BtAppTest, InactiveAppsAreNotWorn) {
    auto* app = SpawnApp<CountingApp>();
    app->gameObject()->SetActive(false);
    CreateMap();
    Frames(1);
    EXPECT_EQ(app->hp, 1);
}

TEST_F(BtAppTest, DisableAndEnableLeaveExactlyOneClickListener) {
    auto* app = SpawnApp<CountingApp>();
    Frames(1);
    app->bAction->Press();
    EXPECT_FALSE(app->bAction->interactable());
    app->setEnabled(false);
    EXPECT_EQ(app->bAction->onClick.ListenerCount(), 0u);
    app->setEnabled(true);
    app->gameObject()->SetActive(false);
    app->gameObject()->SetActive(true);
    EXPECT_EQ(app->bAction->onClick.ListenerCount(), 1u);
    EXPECT_TRUE(app->bAction->interactable());
    app->bAction->Press();
    EXPECT_EQ(app->actions, 2);
}

TEST_F(BtAppTest, ADestroyedAppDropsItsPendingCooldown) {
    auto* app = SpawnApp<CountingApp>();
    engine::Ref<engine::Button> button(app->bAction.get());
    Frames(1);
    app->bAction->Press();
    scene.Destroy(app->gameObject());
    Seconds(1);  // the cooldown's end never runs on the dead app (sanitizers would object)
    EXPECT_FALSE(button);
}

}  // namespace
}  // namespace apps_test
