// The attack apps on the real runner and obstacles: what each one destroys, stuns, slows or
// passes, and when its effects end.
#include <gtest/gtest.h>

#include "AttackWorld.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "game/apps/BtElec.hpp"
#include "game/apps/BtFire.hpp"
#include "game/apps/BtMusic.hpp"
#include "game/apps/BtPhoto.hpp"
#include "game/apps/BtShootingStar.hpp"
#include "game/apps/BtSnap.hpp"
#include "game/apps/BtTime.hpp"
#include "game/apps/FireBall.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace apps_test {
namespace {

using engine::Vec3;
using States = Orvane::Game::States;

using AttackAppsTest = AttackWorld;

// Names come out in trace order, so a caller can check the order of destruction as well as the
// set. A line without a "by" counts as "" and is left out for a named app.
std::vector<std::string> DestroyedBy(const std::vector<nlohmann::json>& lines, const std::string& by) {
    std::vector<std::string> names;
    for (auto& j : lines)
        if (j.value("by", "") == by) names.push_back(j.value("name", ""));
    return names;
}

// Four taps meet three obstacles that qualify. The first three taps take NearA, NearB and Far, and
// the fourth finds only the five that must be left alone. Those five go on the map first, so a
// search that simply took the head of the list would fail here.
TEST_F(AttackAppsTest, ShockTakesTheNearestObstacleAheadAndNothingElse) {
    BootStill();
    // None of these qualify: behind, level, under half a unit ahead, 100 away, further still.
    for (auto [name, at] : std::vector<std::pair<std::string, Vec3>>{{"Behind", {0, 0, -4}},
                                                                      {"Level", {2, 0, 0}},
                                                                      {"TooClose", {-2, 0, 0.45f}},
                                                                      {"AtRange", {0, 0, 100}},
                                                                      {"Beyond", {0, 0, 130}}})
        AddObstacle("Block", at, name);
    auto* far = AddObstacle("Block", {0, 0, 30}, "Far");
    // Held by Ref because the object is tested after its destruction, when the Ref reads as false.
    // Far can stay a raw pointer, since Listed only compares its address.
    engine::Ref<engine::GameObject> nearA(AddObstacle("Block", {1, 0, 20}, "NearA"));
    AddObstacle("Block", {-1, 0, 20}, "NearB");  // as near as NearA, later in the list
    auto* app = AddApp<Orvane::BtElec>("BtElec");
    Tap(app);
    Frames(1);
    EXPECT_EQ(MapChildrenNamed("ElecShock"), 1);
    for (int i = 0; i < 3; ++i) {
        Seconds(0.6);  // past the cooldown
        Tap(app);
    }
    Frames(1);
    // Comparing whole vectors fixes the order too: the pair at z 20 goes before the one at z 30,
    // and the tie goes to the earlier list entry.
    EXPECT_EQ(DestroyedBy(Traced("obstacle"), "BtElec"), (std::vector<std::string>{"NearA", "NearB", "Far"}));
    EXPECT_FALSE(nearA);
    EXPECT_FALSE(Listed(far));
    EXPECT_EQ(map()->obstacles.size(), 5u) << "the five that never qualify stay";
}

// The strike trace gives the two ends of the bolt, and the particles are then measured against the
// line between them.
TEST_F(AttackAppsTest, TheShocksBoltRunsFromThePhoneToWhatItStrikesWhichBurstsAsItGoes) {
    BootStill();
    AddObstacle("Wall", {1.5f, 0, 40}, "Target");
    auto* app = AddApp<Orvane::BtElec>("BtElec");
    Tap(app);
    Frames(2);
    auto strikes = Traced("strike");
    ASSERT_EQ(strikes.size(), 1u);
    const Vec3 from{strikes[0]["from"][0], strikes[0]["from"][1], strikes[0]["from"][2]};
    const Vec3 to{strikes[0]["to"][0], strikes[0]["to"][1], strikes[0]["to"][2]};
    // The start is only bounded, to within 1.5 units of the runner, while the end must match the
    // wall's x and z to a thousandth. The height of the end is not checked.
    EXPECT_LT((from - RunnerPosition()).Length(), 1.5f);
    EXPECT_NEAR(to.x, 1.5f, 1e-3f);
    EXPECT_NEAR(to.z, 40, 1e-3f);
    // The bolt's particles lie along the whole line, not in a speck at its far end.
    engine::GameObject* bolt = MapChildNamed("ElecBolt");
    ASSERT_TRUE(bolt);
    // The bounds start inverted, so the first particle sets both.
    float nearest = 1e9f, farthest = -1e9f;
    int count = 0;
    for (auto* ps : bolt->GetComponentsInChildren<engine::ParticleSystem>())
        for (const auto& p : ps->particles()) {
            // The dot product with the unit direction is the distance travelled along the line: 0
            // at the start, and the full length, about 40 here, at the wall. A clump at the wall
            // would put nearest near 40 and fail the first bound; a clump at the start would fail
            // the second.
            const float along = Vec3::Dot(p.position - from, (to - from).Normalized());
            nearest = std::min(nearest, along), farthest = std::max(farthest, along), ++count;
        }
    ASSERT_GT(count, 50);
    EXPECT_LT(nearest, 2.0f);
    EXPECT_GT(farthest, (to - from).Length() - 2.0f);
    EXPECT_EQ(MapChildrenNamed("ElecShock"), 1);
    EXPECT_EQ(MapChildrenNamed("BurstRed"), 1) << "the wall's own burst";
    EXPECT_EQ(Sounds("Elec"), 0) << "the shock is silent";
}

// Each test starts with the runner standing still and the fire app already on the phone, so it
// only has to place targets and tap.
class FireBallTest : public AttackWorld {
protected:
    void SetUp() override {
        AttackWorld::SetUp();
        BootStill();
        app = AddApp<Orvane::BtFire>("BtFire");
    }
    // A plain box across the road that is not an obstacle.
    engine::GameObject* AddWall(float z) {
        // Parented to the map itself and given no Obstacles component or list entry, so the ball
        // meets a collider with nothing to destroy.
        auto* wall = scene.CreateGameObject("PlainWall", map()->transform());
        wall->transform()->setPosition({0, 1, z});
        wall->AddComponent<engine::BoxCollider>()->setSize({6, 2, 0.5f});
        return wall;
    }
    // Looked up afresh on each call, and null as soon as the ball is marked for destruction, which
    // makes it usable as a stop condition.
    engine::GameObject* Ball() const { return MapChildNamed("FireBall"); }
    Orvane::BtFire* app = nullptr;
};

// The second obstacle stands 22 units behind the first, so it also shows that the explosion does
// not clear the road beyond the hit.
TEST_F(FireBallTest, DestroysTheFirstObstacleItMeetsWithItsExplosion) {
    AddObstacle("Block", {0, 0, 18}, "First");
    auto* second = AddObstacle("Block", {0, 0, 40}, "Second");
    Tap(app);
    ASSERT_TRUE(Ball());
    EXPECT_EQ(Sounds("Fire"), 1);
    ASSERT_TRUE(RunUntil([&] { return !Ball(); }, 2)) << "the ball never hit anything";
    EXPECT_EQ(DestroyedBy(Traced("obstacle"), "BtFire"), std::vector<std::string>{"First"});
    EXPECT_TRUE(second && Listed(second));
    EXPECT_EQ(MapChildrenNamed("Explosion"), 1);
}

// Checks one ball at three moments: full size at 3.9 s, below 0.9 of its scale at 4.25 s, and gone
// at 4.55 s.
TEST_F(FireBallTest, SurvivesTheRoadAndAPlainWallThenShrinksAwayAfterFourSeconds) {
    AddWall(12);
    Tap(app);
    engine::Ref<engine::GameObject> ball(Ball());
    ASSERT_TRUE(ball);
    Seconds(3.9);
    ASSERT_TRUE(ball) << "touching the road or a wall is no reason to go";
    EXPECT_NEAR(ball->transform()->localScale().x, 1.0f, 1e-4f);
    Seconds(0.35);
    EXPECT_LT(ball->transform()->localScale().x, 0.9f) << "shrinking";
    Seconds(0.3);
    EXPECT_FALSE(ball);
    EXPECT_TRUE(Traced("obstacle").empty());
}

// The collider is on the holder and the Obstacles component on its child. The ball must judge a
// contact by the object it touches, without searching the children, so it flies on and the holder
// stays listed.
TEST_F(FireBallTest, PassesAnObjectWhoseObstacleSitsOnAChild) {
    auto* holder = scene.CreateGameObject("Holder", map()->obstaclesParent.get());
    holder->transform()->setPosition({0, 1, 12});
    holder->AddComponent<engine::BoxCollider>()->setSize({6, 2, 0.5f});
    auto* inner = scene.CreateGameObject("Inner", holder->transform());
    inner->AddComponent<Orvane::Obstacles>();
    map()->obstacles.emplace_back(holder);
    Tap(app);
    engine::Ref<engine::GameObject> ball(Ball());
    Seconds(1.5);
    EXPECT_TRUE(ball);
    EXPECT_TRUE(Listed(holder));
    EXPECT_TRUE(Traced("obstacle").empty());
}

TEST_F(FireBallTest, NeverTouchesTheRunnerItIsThrownFrom) {
    Tap(app);
    Frames(2);
    // The collision matrix is checked as well as the motion, because a ball that merely happened
    // to miss the runner would pass the two position and velocity checks.
    EXPECT_TRUE(engine::PhysicsWorld::Of(scene).GetIgnoreLayerCollision(Orvane::FireBall::kLayer, engine::Layers::Player));
    EXPECT_GT(Ball()->transform()->position().z, RunnerPosition().z + 0.5f);
    EXPECT_NEAR(runner->rb()->velocity().z, 0, 0.05f) << "the runner was not pushed";
}

// Two obstacles cover the two visible signs of an effect: the block shows its stun object, and the
// slider shows its animator speed.
class StunAndSlowTest : public AttackWorld {
protected:
    void SetUp() override {
        AttackWorld::SetUp();
        BootStill();
        block = AddObstacle("Block", {0, 0, 20}, "Block");
        slider = AddObstacle("Slider", {0, 0, 30}, "Slider");
        Frames(1);
    }
    engine::GameObject* Stun(engine::GameObject* o) const { return o->GetComponent<Orvane::Obstacles>()->fxStunned.get(); }
    float SliderSpeed() const { return slider->GetComponent<engine::Animator>()->speed; }
    engine::GameObject* block = nullptr;
    engine::GameObject* slider = nullptr;
};

// The second tap comes at 2 s. At 4.9 s the stun must still hold, although the first tap alone
// would have ended it at 3 s, and by 5.04 s it must be over.
TEST_F(StunAndSlowTest, PhotoStunsEveryObstacleForThreeSecondsAndASecondTapRestartsThem) {
    auto* app = AddApp<Orvane::BtPhoto>("BtPhoto");
    Tap(app);
    EXPECT_TRUE(runner->fxPhoto->activeSelf());
    EXPECT_TRUE(Stun(block)->activeSelf());
    EXPECT_FLOAT_EQ(SliderSpeed(), 0);
    EXPECT_EQ(Sounds("Photo"), 1);
    Seconds(1.04);
    EXPECT_FALSE(runner->fxPhoto->activeSelf()) << "the flash lasts a second";
    Seconds(0.96);  // 2 s after the first tap
    Tap(app);
    Seconds(2.9);
    EXPECT_TRUE(Stun(block)->activeSelf());
    EXPECT_FLOAT_EQ(SliderSpeed(), 0);
    Seconds(0.14);
    EXPECT_FALSE(Stun(block)->activeSelf());
    EXPECT_FLOAT_EQ(SliderSpeed(), slider->GetComponent<Orvane::Obstacles>()->baseAnimSpeed());
}

TEST_F(StunAndSlowTest, TimeSlowsEveryObstacleAndItsObstacleColouredPartsGlow) {
    auto* app = AddApp<Orvane::BtTime>("BtTime");
    // Counts the renderers with the given material whose emission state equals the flag, so one
    // helper serves for both the lit and the unlit count.
    auto coloured = [](engine::GameObject* o, const std::string& mat, bool glowing) {
        int n = 0;
        for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (r->materialName() == mat && r->currentMaterial().IsKeywordEnabled("_EMISSION") == glowing) ++n;
        return n;
    };
    const int coral = coloured(block, "Coral", false), orange = coloured(slider, "Orange", false);
    // With no parts of a colour, the later comparisons would be 0 against 0 and prove nothing.
    ASSERT_GT(coral, 0);
    ASSERT_GT(orange, 0);
    Tap(app);
    EXPECT_EQ(Sounds("TimeStop"), 1);
    EXPECT_EQ(coloured(block, "Coral", true), coral);
    EXPECT_EQ(coloured(slider, "Orange", false), orange) << "only the parts in the obstacle colour glow";
    EXPECT_FLOAT_EQ(SliderSpeed(), 0.5f * slider->GetComponent<Orvane::Obstacles>()->baseAnimSpeed());
    Seconds(1);
    Tap(app);
    // This is 3.9 s after the first tap and 2.9 s after the second. An end left over from the
    // first tap would have played TimeResume at 3 s.
    Seconds(2.9);
    EXPECT_EQ(Sounds("TimeResume"), 0);
    EXPECT_EQ(coloured(block, "Coral", true), coral);
    EXPECT_FLOAT_EQ(SliderSpeed(), 0.5f * slider->GetComponent<Orvane::Obstacles>()->baseAnimSpeed());
    Seconds(0.14);
    EXPECT_EQ(Sounds("TimeResume"), 1) << "one end for both taps";
    EXPECT_EQ(coloured(block, "Coral", false), coral);
}

// Both taps still play their sounds and the photo flash still goes out, but 4 s, longer than
// either effect, pass without a TimeResume.
TEST_F(AttackAppsTest, PhotoAndTimeOnAMapWithoutObstaclesScheduleNoEnd) {
    BootStill();
    auto* photo = AddApp<Orvane::BtPhoto>("BtPhoto");
    auto* time = AddApp<Orvane::BtTime>("BtTime");
    Tap(photo);
    Tap(time);
    Seconds(4);
    EXPECT_EQ(Sounds("Photo"), 1);
    EXPECT_EQ(Sounds("TimeStop"), 1);
    EXPECT_EQ(Sounds("TimeResume"), 0);
    EXPECT_FALSE(runner->fxPhoto->activeSelf());
}

class DashTest : public AttackWorld {
protected:
    void SetUp() override {
        AttackWorld::SetUp();
        BootStill();
        // A base speed other than zero lets the tests tell a return to normal speed from a
        // standstill.
        runner->speedBase = 2;  // slow enough to stay on the open road
        runner->runSpeed = 2;
    }
};

// Unlike the photo and time apps, a second tap does not postpone the end. Speed drops back between
// 2.46 and 2.54 s after the first tap, and invincibility ends later, by 2.78 s.
TEST_F(DashTest, OverlappingStarDashesEndWhenTheFirstTapSays) {
    auto* app = AddApp<Orvane::BtShootingStar>("BtShootingStar");
    Tap(app);
    EXPECT_FLOAT_EQ(runner->runSpeed, 10);
    EXPECT_TRUE(runner->invincible);
    EXPECT_TRUE(runner->fxStarsTrails->activeSelf());
    EXPECT_EQ(Sounds("Plane"), 1);
    Seconds(1);
    Tap(app);
    Seconds(1.46);  // 2.46 s after the first tap
    EXPECT_FLOAT_EQ(runner->runSpeed, 10);
    Seconds(0.08);
    EXPECT_FLOAT_EQ(runner->runSpeed, 2) << "the first tap's end still runs";
    EXPECT_TRUE(runner->invincible);
    Seconds(0.24);  // 2.78 s
    EXPECT_FALSE(runner->invincible);
    EXPECT_FALSE(runner->fxStarsTrails->activeSelf());
    // The speed is already back at 2, so a different value is set by hand to make the second tap's
    // reset visible.
    runner->runSpeed = 7;
    Seconds(0.74);  // 3.52 s: the second tap's ends repeat the resets
    EXPECT_FLOAT_EQ(runner->runSpeed, 2);
}

// The dash speed of 10 acts as a floor: a runner at 2 is raised to it, while one at 12 is not
// slowed down.
TEST_F(DashTest, AStarDashKeepsAFasterSpeed) {
    auto* app = AddApp<Orvane::BtShootingStar>("BtShootingStar");
    runner->runSpeed = 12;
    Tap(app);
    EXPECT_FLOAT_EQ(runner->runSpeed, 12);
}

TEST_F(DashTest, MusicLeapsInvincibleWithRainbowTrails) {
    auto* app = AddApp<Orvane::BtMusic>("BtMusic");
    // Starts the runner falling and moving forward slowly, so the lift must overcome the fall and
    // the later speed above 15 cannot come from the starting 3.
    runner->rb()->setVelocity({0, -1, 3});
    Tap(app);
    EXPECT_TRUE(runner->invincible);
    EXPECT_FLOAT_EQ(runner->runSpeed, 0);
    EXPECT_TRUE(runner->fxRainbowTrails->activeSelf());
    Frames(1);
    EXPECT_GT(runner->rb()->velocity().y, 10) << "the lift";
    Seconds(0.8);
    EXPECT_GT(runner->rb()->velocity().z, 15) << "the push forward";
    Seconds(0.76);  // 1.56 s
    EXPECT_FLOAT_EQ(runner->runSpeed, 2);
    EXPECT_FALSE(runner->fxRainbowTrails->activeSelf());
    // Invincibility outlasts the trails and the stop, and is gone 1.5 s later.
    EXPECT_TRUE(runner->invincible);
    Seconds(1.5);
    EXPECT_FALSE(runner->invincible);
    EXPECT_EQ(Sounds("UIPop"), 1);
    EXPECT_EQ(Sounds("Woosh2"), 1);
    EXPECT_EQ(Sounds("Plane"), 1);
}

TEST_F(DashTest, SnapGhostsThroughAnObstacleAndASecondSnapExtendsTheGhost) {
    auto* app = AddApp<Orvane::BtSnap>("BtSnap");
    auto& world = engine::PhysicsWorld::Of(scene);
    Tap(app);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    EXPECT_FLOAT_EQ(runner->runSpeed, 3);
    Seconds(2);
    Tap(app);
    // The last check shows a ghost ending within 3.1 s of its snap, so at 3.5 s only the second
    // snap can be keeping the runner ghostly.
    Seconds(1.5);  // 3.5 s after the first snap
    EXPECT_TRUE(world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    Seconds(1.6);
    EXPECT_FALSE(world.GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    EXPECT_FALSE(player->isGhost());
}

// A ghost state still pending when the game goes home used to outlive every later run.
TEST_F(DashTest, ANewMapLeavesTheRunnerSolidEvenWithAGhostPending) {
    auto* app = AddApp<Orvane::BtSnap>("BtSnap");
    Tap(app);
    Seconds(1);
    // Only 1 s after the snap, so the ghost's own end is still to come when the map changes.
    game->setState(States::Home);  // the lose menu's retry, the in-game menu's home
    Frames(1);
    EXPECT_FALSE(engine::PhysicsWorld::Of(scene).GetIgnoreLayerCollision(engine::Layers::Player, engine::Layers::Obstacle));
    EXPECT_FALSE(player->isGhost());
    game->setState(States::Playing);
    AddObstacle("Block", {0, 0, 3}, "Ahead");
    runner->speedBase = runner->runSpeed = 8;
    // Losing the use of apps marks the fatal contact. At speed 8 the obstacle 3 units ahead is
    // reached well within the limit, unless the runner is still a ghost.
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 3)) << "the runner went through the obstacle";
}

// A fatal contact used to leave its loss on the obstacle hit: destroyed within the half second,
// the obstacle took the loss with it and the run never ended.
TEST_F(AttackAppsTest, APendingLossSurvivesTheObstacleDestroyedInTheMeantime) {
    BootStill();
    auto* block = AddObstacle("Block", {0, 0, 3}, "Block");
    runner->speedBase = runner->runSpeed = 8;
    ASSERT_TRUE(RunUntil([&] { return !player->canUseApps; }, 3));
    Frames(3);
    // Called directly, with the fire app's name as the cause, so the destruction falls inside the
    // delay without having to time a real ball.
    block->GetComponent<Orvane::Obstacles>()->DestroyObstacle("BtFire");
    Seconds(0.6);
    EXPECT_EQ(game->state(), States::Lose);
    // Exactly one entry, so the loss is neither dropped nor reported twice.
    EXPECT_EQ(StatesEntered("Lose"), 1);
}

}  // namespace
}  // namespace apps_test
