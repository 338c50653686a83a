// The closest call of a run: for each obstacle the runner goes by, the trace tells the smallest
// gap there was between them, once it is passed.
#include <gtest/gtest.h>

#include "game/autoplay/CloseCalls.hpp"
#include "game/runner/Character.hpp"
#include "tests/game/course/CourseWorld.hpp"

namespace course_test {
namespace {

class CloseCallsTest : public CourseWorld {};

TEST_F(CloseCallsTest, TheSmallestGapToEachObstaclePassed) {
    Boot("Maps/TwoObstacles");
    PlaceRunner({1.5f, 0, 2});  // the blocks stand at x = 0, 1.5 wide: 0.55 between them and the runner's side
    Orvane::Autoplay::CloseCalls calls;
    ASSERT_TRUE(RunUntil(
        [&] {
            calls.AfterFrame(scene);
            return RunnerPosition().z > 50;
        },
        5));
    for (const char* name : {"First", "Second"}) {
        auto lines = Traced("obstacle", name);
        ASSERT_EQ(lines.size(), 1u) << name << ": one line, once passed";
        EXPECT_EQ(lines[0]["op"], "passed");
        EXPECT_NEAR(lines[0]["gap"].get<float>(), 0.55f, 0.05f) << name;
    }
}

TEST_F(CloseCallsTest, NothingForAnObstacleNotYetPassed) {
    Boot("Maps/TwoObstacles");
    PlaceRunner({1.5f, 0, 2});
    Orvane::Autoplay::CloseCalls calls;
    ASSERT_TRUE(RunUntil(
        [&] {
            calls.AfterFrame(scene);
            return RunnerPosition().z > 30;
        },
        5));
    EXPECT_EQ(Traced("obstacle", "First").size(), 1u);
    EXPECT_TRUE(Traced("obstacle", "Second").empty());
}

}  // namespace
}  // namespace course_test
