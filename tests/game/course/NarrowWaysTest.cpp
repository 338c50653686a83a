// The ways through that only one app opens: the door that closes as the runner nears (a burst of
// speed) and the bar with room under it for a smaller phone only.
#include "CourseWorld.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/time/Time.hpp"
#include "game/apps/BtSpeed.hpp"
#include "game/course/ClosingDoor.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

using namespace Orvane;
using course_test::CourseWorld;

namespace {

class NarrowWaysTest : public CourseWorld {
protected:
    ClosingDoor* door() const { return MapChild("Obstacles/Doors")->GetComponent<ClosingDoor>(); }
    bool Lost() const { return !player->canUseApps; }
};

TEST_F(NarrowWaysTest, TheDoorWaitsOpenUntilTheRunnerNearsThenShutsBeforeItsPaceGetsThere) {
    Boot("Maps/DoorAndBar");
    ClosingDoor* d = door();
    ASSERT_TRUE(d);
    ASSERT_TRUE(RunUntil([&] { return d->closing(); }, 3));
    EXPECT_NEAR(80 - RunnerPosition().z, d->triggerDistance, 1.0f) << "it began to close as the runner came near";
    ASSERT_EQ(Traced("obstacle", "Doors").size(), 1u);
    EXPECT_EQ(Traced("obstacle", "Doors")[0]["op"], "closing");
    EXPECT_NEAR(d->ShutIn(), d->closeTime, 0.05f);

    ASSERT_TRUE(RunUntil([&] { return Lost(); }, 3)) << "the runner at its pace went through";
    EXPECT_NEAR(RunnerPosition().z, 80, 2.0f) << "lost at the door";
    EXPECT_FLOAT_EQ(d->ShutIn(), 0);
    EXPECT_FLOAT_EQ(d->left->localPosition().x, -d->shutX);
    EXPECT_FLOAT_EQ(d->right->localPosition().x, d->shutX);
}

TEST_F(NarrowWaysTest, ABurstOfSpeedGetsThroughTheClosingDoor) {
    Boot("Maps/DoorAndBar");
    ASSERT_TRUE(RunUntil([&] { return door()->closing(); }, 3));
    runner->runSpeed = runner->speedBase * BtSpeed::kBoost;  // what the speed app does
    ASSERT_TRUE(RunUntil([&] { return RunnerPosition().z > 85 || Lost(); }, 2));
    EXPECT_FALSE(Lost());
    EXPECT_GT(RunnerPosition().z, 85);
}

// At a burst of speed a step is longer than the body and a wall are deep together: wherever the
// steps fall, the runner still touches the door's frame rather than slipping through it.
class BurstIntoTheFrameTest : public NarrowWaysTest, public ::testing::WithParamInterface<float> {};

TEST_P(BurstIntoTheFrameTest, TheRunnerTouchesItWhereverItsStepsFall) {
    Boot("Maps/DoorAndBar");
    PlaceRunner({2.5f, 0, 80 - GetParam()});
    SteerTo(2.5f);
    runner->runSpeed = runner->speedBase * BtSpeed::kBoost;
    ASSERT_GT(runner->runSpeed * kFrame, Character::kSafeStep) << "a burst's step is a long one";
    ASSERT_TRUE(RunUntil([&] { return RunnerPosition().z > 84 || Lost(); }, 1));
    EXPECT_TRUE(Lost()) << "through the frame at z " << RunnerPosition().z;
}

INSTANTIATE_TEST_SUITE_P(Offsets, BurstIntoTheFrameTest, ::testing::Values(10.0f, 10.4f, 10.8f, 11.2f, 11.6f, 12.0f, 12.4f, 12.8f));

// The body's scale on every axis, and whether the runner goes under the bar. Two of the settings
// screen's size steps are enough; the shape app draws each axis at random.
class UnderTheBarTest : public NarrowWaysTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(UnderTheBarTest, OnlyASmallerPhoneGoesUnder) {
    auto [scale, passes] = GetParam();
    Boot("Maps/DoorAndBar");
    PlaceRunner({0, 0, 150});
    runner->transform()->GetChild(0)->setLocalScale({scale, scale, scale});
    ASSERT_TRUE(RunUntil([&] { return RunnerPosition().z > 185 || Lost(); }, 3));
    EXPECT_EQ(!Lost(), passes) << "at " << scale << " of its size";
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnderTheBarTest,
                         ::testing::Values(std::pair{1.0f, false}, std::pair{0.8f, true}, std::pair{1.5f, false}));

}  // namespace
