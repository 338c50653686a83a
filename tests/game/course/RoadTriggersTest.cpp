// The road's triggers with the real runner: gates, side roads, slots and water.
#include "CourseWorld.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/Gate.hpp"
#include "game/course/SideRoad.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

using namespace Orvane;
using course_test::CourseWorld;
using States = Game::States;

namespace {

// Shared by the gate, slot, side road and water tests, which read the app count, the runner's
// progress and the camera through it after stepping the world frame by frame.
class RoadTriggersTest : public CourseWorld {
protected:
    int Apps() const { return player->appPos->childCount(); }
    bool Passed(float z) const { return RunnerPosition().z > z; }
    CameraFollow* follow() const { return cam->cameraFollow(); }
};

// ------------------------------------------------------------------------------------- gates

TEST_F(RoadTriggersTest, AGateAndItsAlternativeHandOutOneAppBetweenThem) {
    Boot("Maps/Gates");
    SteerTo(-1.5f);  // through the pair's left gate
    ASSERT_TRUE(RunUntil([&] { return Apps() > 0; }, 2)) << "the left gate gave nothing";
    ASSERT_EQ(Apps(), 1);
    engine::Transform* app = player->appPos->GetChild(0);
    EXPECT_EQ(app->gameObject()->name, "BtTestA");
    // This is the frame in which the app count first rises, so the growth has barely begun. Half a
    // second later the same transform must have reached exactly 1.
    EXPECT_LT(app->localScale().x, 0.5f) << "the app pops in from nothing";
    EXPECT_EQ(Sounds("GateTaken"), 1);
    EXPECT_EQ(Traced("haptic").size(), 1u);
    // Only the gate that was run through opens its door. The alternative keeps its door active
    // even though it can no longer give anything.
    EXPECT_FALSE(MapChild("Gates/Pair/Left/Door")->activeSelf());
    EXPECT_TRUE(MapChild("Gates/Pair/GateR/Door")->activeSelf());
    // The left gate's component sits on Pair itself and the right one's on the child GateR. Both
    // objects must still be found after this frame, with the component gone from each.
    Frames(1);
    EXPECT_FALSE(MapChild("Gates/Pair")->GetComponent<Gate>()) << "only the component goes";
    EXPECT_FALSE(MapChild("Gates/Pair/GateR")->GetComponent<Gate>()) << "the alternative is disarmed";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(app->localScale().x, 1.0f);

    // Back through the other gate of the pair: nothing more.
    PlaceRunner({1.5f, 0, 14});
    // The runner was put back at z 14 in the right-hand lane. Running on past 24 takes it through
    // GateR, so the unchanged app count and sound count show that the gate is spent.
    ASSERT_TRUE(RunUntil([&] { return Passed(24); }, 1));
    EXPECT_EQ(Apps(), 1);
    EXPECT_EQ(Sounds("GateTaken"), 1);

    // A gate on its own is not connected to the pair: it still gives its app.
    SteerTo(-1.5f);
    ASSERT_TRUE(RunUntil([&] { return Passed(53); }, 2));
    ASSERT_EQ(Apps(), 2);
    EXPECT_EQ(player->appPos->GetChild(1)->gameObject()->name, "BtTestB") << "appended as the last app";
}

TEST_F(RoadTriggersTest, TheSignShowsTheAppsPictureAndName) {
    Boot("Maps/Gates", false);
    Frames(1);
    auto* gate = MapChild("Gates/Pair")->GetComponent<Gate>();
    ASSERT_TRUE(gate && gate->icon && gate->label);
    // The picture is read from the root of the very app template the gate refers to, so the sign
    // is compared with its source and not with a fixed file.
    auto appImage = gate->app.get()->root()->GetComponent<engine::Image>();
    EXPECT_EQ(gate->icon->sprite, appImage->sprite);
    EXPECT_EQ(gate->label->text, "TestA");
    EXPECT_EQ(MapChild("Gates/Pair/GateR")->GetComponent<Gate>()->label->text, "TestB");
    // The label is the app's name without its leading "Bt": "BtTestA" gives "TestA" and "BtGPS"
    // gives "GPS". A bare "Bt" stays as it is, so the sign is never left blank.
    EXPECT_EQ(Gate::AppLabel("BtGPS"), "GPS");
    EXPECT_EQ(Gate::AppLabel("Bt"), "Bt");
}

TEST_F(RoadTriggersTest, ASlotPopsItsLabelOnce) {
    Boot("Maps/Gates");
    engine::Transform* label = MapChild("Slot")->GetComponentInChildren<engine::Text>()->transform();
    auto* trigger = MapChild("Slot")->GetComponent<engine::BoxCollider>();
    // The slot switches its own trigger collider off when it fires, which serves here as the
    // signal that the label's pop has started.
    ASSERT_TRUE(RunUntil([&] { return !trigger->enabled(); }, 4)) << "the slot never fired";
    float biggest = 1;
    // The pop grows and then shrinks back, so the peak over 25 frames is kept; a single sample
    // could fall on either side of it.
    for (int i = 0; i < 25; ++i, Frames(1)) biggest = std::max(biggest, label->localScale().x);
    EXPECT_GT(biggest, 1.2f);
    Seconds(0.1);
    EXPECT_EQ(label->localScale(), engine::Vec3::One());

    PlaceRunner({0, 0, 74});
    biggest = 1;
    // The condition doubles as the sampler: it notes the label's scale whenever it is evaluated
    // and ends the loop once the runner is beyond z 84. As the peak restarts at 1, any new growth
    // would show.
    RunUntil([&] {
        biggest = std::max(biggest, label->localScale().x);
        return Passed(84);
    }, 1);
    EXPECT_EQ(biggest, 1.0f) << "a second pass leaves the label alone";
}

// With reduce motion the label still pops, for the same time, but gently.
TEST_F(RoadTriggersTest, WithReducedMotionASlotPopsItsLabelGently) {
    engine::KeyValueStore::Default().SetInt("REDUCEMOTION1", 1);
    Boot("Maps/Gates");
    engine::Transform* label = MapChild("Slot")->GetComponentInChildren<engine::Text>()->transform();
    auto* trigger = MapChild("Slot")->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(RunUntil([&] { return !trigger->enabled(); }, 4));
    float biggest = 1;
    for (int i = 0; i < 25; ++i, Frames(1)) biggest = std::max(biggest, label->localScale().x);
    EXPECT_GT(biggest, 1.02f);
    EXPECT_LT(biggest, 1.2f);
    Seconds(0.1);
    EXPECT_EQ(label->localScale(), engine::Vec3::One());
}

// --------------------------------------------------------------------------------- side roads

class SideRoadTest : public RoadTriggersTest {
protected:
    // What the GPS app does: the hidden road comes up to its height (or `above` it), its trigger on.
    SideRoad* Raise(float above = 0) {
        engine::GameObject* road = MapChild("SideRoads/Detour");
        road->SetActive(true);
        engine::Vec3 p = road->transform()->position();
        road->transform()->setPosition({p.x, -0.5f + above, p.z});
        auto* side = road->GetComponent<SideRoad>();
        side->ToggleTriggers(true);
        return side;
    }
};

TEST_F(SideRoadTest, ARaisedSideRoadCarriesTheRunnerAlongItsPathThenLetsItGo) {
    Boot("Maps/SideRoad");
    Frames(1);  // the map's first frame hides its side roads
    engine::GameObject* road = MapChild("SideRoads/Detour");
    ASSERT_FALSE(road->activeSelf());
    EXPECT_FLOAT_EQ(road->transform()->position().y, -2);
    SideRoad* side = Raise();
    // Read after the road was raised. The last point is where the ride has to set the runner down.
    const std::vector<engine::Vec3> points = side->PathPoints();
    ASSERT_EQ(points.size(), 4u);

    SteerTo(2);
    // Freeze marks the ride from start to arrival, so its two changes are used to time it. Each is
    // noticed at a frame step, hence the small tolerance on kRideTime.
    ASSERT_TRUE(RunUntil([&] { return runner->Freeze; }, 2)) << "the ride did not start";
    const double start = engine::Time::time;
    EXPECT_FALSE(player->canUseApps);
    EXPECT_TRUE(follow()->hardFollow);
    EXPECT_TRUE(player->tweenPath.IsActive());

    Seconds(1.25);
    // The runner was steered to x 2, so an x above 5.5 can only come from following the path.
    EXPECT_GT(RunnerPosition().x, 5.5f) << "out on the detour";

    ASSERT_TRUE(RunUntil([&] { return !runner->Freeze; }, 2));
    EXPECT_NEAR(engine::Time::time - start, SideRoad::kRideTime, 0.05);
    EXPECT_NEAR(RunnerPosition().x, points.back().x, 0.3f);
    EXPECT_NEAR(RunnerPosition().z, points.back().z, 1.0f);
    EXPECT_TRUE(player->canUseApps);
    EXPECT_FALSE(follow()->hardFollow);
    // The runner was steered to x 2 before the ride. Its destination has to be moved to the
    // arrival point, or it would swerve back across to the old lane once freed.
    EXPECT_NEAR(runner->destination.x, RunnerPosition().x, 0.7f) << "it carries on straight from there";
    const float z = RunnerPosition().z;
    Seconds(0.5);
    // More than 12 units in half a second means over 24 units per second, so normal running has
    // resumed and the runner is not merely unfrozen.
    EXPECT_GT(RunnerPosition().z - z, 12);
    EXPECT_NEAR(RunnerPosition().x, points.back().x, 0.7f);
}

// The ride carries the phone on its path whether the deck under it touches it or not: a road risen a
// tenth of a millimetre past its height (a tween's rounding) or a path drawn a little above the deck
// used to let gravity build over the ride (the phone sinking ever deeper below its path) and put it
// through the road at the exit.
class SideRoadDeckTest : public SideRoadTest, public ::testing::WithParamInterface<float> {};

TEST_P(SideRoadDeckTest, ThePhoneRidesOnItsPathAndIsBackOnTheRoadAfterIt) {
    Boot("Maps/SideRoad");
    Frames(1);
    const engine::Vec3 onPath = Raise(GetParam())->PathPoints().front();
    const float pathY = onPath.y;
    SteerTo(2);
    ASSERT_TRUE(RunUntil([&] { return runner->Freeze; }, 2)) << "the ride did not start";
    float lowest = pathY;
    ASSERT_TRUE(RunUntil([&] {
        if (RunnerPosition().z > onPath.z) lowest = std::min(lowest, RunnerPosition().y);  // on the path proper
        return !runner->Freeze;
    }, 3));
    EXPECT_GT(lowest, pathY - 0.02f) << "sank below its path";
    Seconds(0.6);
    EXPECT_EQ(game->state(), States::Playing);
    EXPECT_NEAR(RunnerPosition().y, 0, 0.02f) << "back on the road";
}

INSTANTIATE_TEST_SUITE_P(DeckOffsets, SideRoadDeckTest, ::testing::Values(0.0f, 1e-4f, 0.1f));

TEST_F(SideRoadTest, IsIgnoredWhileTheAppsAreOff) {
    Boot("Maps/SideRoad");
    Frames(1);
    Raise();
    SteerTo(2);
    player->canUseApps = false;  // as during another ride or the finish run
    // The runner passes the raised road with its trigger on. Staying below x 3, near the lane it
    // was steered to, shows that no ride took it sideways.
    ASSERT_TRUE(RunUntil([&] { return Passed(30); }, 2));
    EXPECT_FALSE(runner->Freeze);
    EXPECT_FALSE(player->tweenPath.IsActive());
    EXPECT_LT(RunnerPosition().x, 3);
}

TEST_F(SideRoadTest, DyingOnTheRideStopsItWithoutArriving) {
    Boot("Maps/SideRoadBlocked");
    Frames(1);
    Raise();
    SteerTo(2);
    ASSERT_TRUE(RunUntil([&] { return runner->Freeze; }, 2));
    // A run speed of 0 marks the death. Freeze was already set by the ride, so it can't tell the
    // two apart.
    ASSERT_TRUE(RunUntil([&] { return runner->runSpeed == 0; }, 2)) << "the obstacle on the detour was missed";
    EXPECT_FALSE(player->tweenPath.IsActive());
    Seconds(3);  // past the ride's end
    // A normal arrival clears Freeze and gives the apps back. Both still being in their riding
    // state shows that the arrival was cancelled, while the camera's hard follow is undone
    // separately.
    EXPECT_TRUE(runner->Freeze) << "the arrival never ran";
    EXPECT_FALSE(player->canUseApps);
    EXPECT_FALSE(follow()->hardFollow) << "the camera gets its box back";
    EXPECT_EQ(game->state(), States::Lose);
}

// ------------------------------------------------------------------------------------- water

class WaterTest : public RoadTriggersTest {
protected:
    // Runs off the road's end into the sea; returns the runner's height when the run ended.
    float SinkUntilTheRunEnds() {
        // The starting 1 means "not sampled yet". The first check beyond z 30 replaces it with the
        // runner's height, and a height under water stops further sampling. If the seam is never
        // reached, the 1 remains and fails the check below.
        float heightAtSeam = 1;
        bool ended = RunUntil([&] {
            if (heightAtSeam > 0.5f && RunnerPosition().z > 30) {
                heightAtSeam = RunnerPosition().y;
                EXPECT_EQ(game->state(), States::Playing) << "passing into the next tile is not leaving the sea";
            }
            return game->state() != States::Playing;
        }, 4);
        EXPECT_TRUE(ended);
        EXPECT_LT(heightAtSeam, -0.5f) << "the runner was meant to cross a seam under water";
        return RunnerPosition().y;
    }
};

TEST_F(WaterTest, LeavingTheSeaBeforeTheFinishLoses) {
    Boot("Maps/Water");
    // The end has to come from depth: the runner is already below -0.5 at the seam while the state
    // is still Playing, and the run is lost only further down.
    EXPECT_LT(SinkUntilTheRunEnds(), -6.3f) << "it ends when the runner sinks out of the bottom";
    EXPECT_EQ(game->state(), States::Lose);
}

TEST_F(WaterTest, LeavingTheSeaAfterTheFinishWins) {
    Boot("Maps/Water");
    follow()->setEndView(true);  // the finish line was crossed
    SinkUntilTheRunEnds();
    EXPECT_EQ(game->state(), States::Win);
}

TEST_F(WaterTest, OnlyTheRunnerCounts) {
    Boot("Maps/Water");
    // With the runner standing still on the road, the falling crate is the only body that could
    // end the run.
    runner->runSpeed = 0;  // stays on the road
    auto* crate = scene.CreateGameObject("Crate", map()->transform());
    crate->transform()->setPosition({10, 1, 0});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>();
    Seconds(2);
    // -7 is deeper than the -6.3 at which the runner's own run has ended, so the crate has really
    // left the sea before the state is checked.
    ASSERT_LT(crate->transform()->position().y, -7) << "the crate went through the sea";
    EXPECT_EQ(game->state(), States::Playing);
}

}  // namespace
