// The page's canvas sharpness chosen from the frames it keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/PixelRatio.hpp"

using engine::PixelRatio;

namespace {

// Feeds `seconds` of frames `interval` apart; returns the ratio after each judged window that changed it.
std::vector<double> Feed(PixelRatio& r, double interval, double seconds) {
    std::vector<double> changes;
    for (double t = 0; t < seconds; t += interval)
        if (r.AddFrame(interval)) changes.push_back(r.ratio());
    return changes;
}

}  // namespace

TEST(PixelRatio, StartsAtTheDevicesRatioUpToThree) {
    struct Case {
        double device, start;
    };
    for (Case c : std::vector<Case>{{1, 1}, {2, 2}, {2.625, 2.625}, {3, 3}, {4, 3}, {0.5, 1}, {0, 1}, {NAN, 1}, {INFINITY, 1}})
        EXPECT_EQ(PixelRatio(c.device).ratio(), c.start) << c.device;
    // Drawn at no more than the device has now (zoomed out, or on another screen).
    PixelRatio r(3);
    EXPECT_EQ(r.For(3), 3);
    EXPECT_EQ(r.For(2), 2);
    EXPECT_EQ(r.For(NAN), 1);
}

TEST(PixelRatio, KeepsItsRatioWhileTheFramesKeepUp) {
    PixelRatio r(3);
    EXPECT_TRUE(Feed(r, 1.0 / 60, 30).empty());
    EXPECT_TRUE(Feed(r, 1.0 / 52, 30).empty()) << "52 frames a second still keep it";
    EXPECT_EQ(r.ratio(), 3);
}

TEST(PixelRatio, StepsDownToWhatFitsTheTimeAndNeverBack) {
    struct Case {
        double start, fps, first;
    };
    // The ratio whose pixels fit 50 frames a second, on the half steps, and at least one step.
    for (Case c : std::vector<Case>{{3, 45, 2.5}, {3, 40, 2.5}, {3, 29, 2}, {3, 10, 1}, {3, 4, 1}, {2.625, 48, 2.125}, {1.5, 10, 1}}) {
        PixelRatio r(c.start);
        const std::vector<double> changes = Feed(r, 1.0 / c.fps, 3);
        ASSERT_FALSE(changes.empty()) << c.start << " at " << c.fps << " fps";
        EXPECT_EQ(changes.front(), c.first) << c.start << " at " << c.fps << " fps";
    }
    PixelRatio r(3);
    // Frames that stay at 29 a second whatever the ratio: down each judged second to 1, where it stays.
    EXPECT_EQ(Feed(r, 1.0 / 29, 10), (std::vector<double>{2, 1.5, 1}));
    EXPECT_NEAR(r.lastMedian(), 1.0 / 29, 1e-9);
    EXPECT_TRUE(Feed(r, 1.0 / 60, 30).empty()) << "fast frames at a lower ratio do not raise it";
    EXPECT_EQ(r.ratio(), 1);
}

TEST(PixelRatio, OnlyAMedianSecondOfSlowFramesCounts) {
    PixelRatio r(3);
    // A hitch every third frame (a shader compiled, a level built) leaves the median fast.
    for (int i = 0; i < 600; ++i) EXPECT_FALSE(r.AddFrame(i % 3 == 0 ? 0.1 : 1.0 / 60));
    // Gaps longer than a second (a hidden page) are not judged, and add no time.
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(r.AddFrame(i % 2 ? 5.0 : 1.0 / 60));
    EXPECT_FALSE(r.AddFrame(-1));
    EXPECT_FALSE(r.AddFrame(NAN));
    EXPECT_EQ(r.ratio(), 3);
    // Slow frames that come seldom are judged once ten of them are in.
    PixelRatio slow(2);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(slow.AddFrame(0.03));
    EXPECT_TRUE(slow.AddFrame(0.9));
    EXPECT_EQ(slow.ratio(), 1.5);
}
