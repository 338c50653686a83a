#include <gtest/gtest.h>

#include "engine/render/SoftDisc.hpp"

using namespace engine;

namespace {

int AlphaAt(const std::vector<uint8_t>& rgba, int x, int y) { return rgba[(size_t(y) * SoftDisc::kSize + x) * 4 + 3]; }

// Along the disc's radius (centre to the right edge): opaque inside the rim, fading without a
// step back up across it, nothing at the edge; wider rims begin nearer the centre.
TEST(SoftDisc, OpaqueInsideFadingAcrossItsRimToNothing) {
    constexpr int half = SoftDisc::kSize / 2;
    int lastStart = half;
    for (float softness : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const int step = SoftDisc::Step(softness);
        const std::vector<uint8_t> disc = SoftDisc::Pixels(step);
        ASSERT_EQ(disc.size(), size_t(SoftDisc::kSize) * SoftDisc::kSize * 4);
        const float rimStart = half * (1 - float(step) / SoftDisc::kSteps);
        int previous = 255, start = half;
        for (int x = half; x < SoftDisc::kSize; ++x) {
            const int a = AlphaAt(disc, x, half), r = x - half;
            EXPECT_LE(a, previous) << "softness " << softness << " at " << r;
            if (r + 1 < rimStart) EXPECT_EQ(a, 255) << "softness " << softness << " at " << r;
            if (a < 255 && start == half) start = r;
            previous = a;
        }
        EXPECT_LE(previous, 2) << "softness " << softness;
        EXPECT_EQ(AlphaAt(disc, 0, 0), 0) << "the corners are outside the disc";
        EXPECT_LE(start, lastStart) << "softness " << softness;
        lastStart = start;
        for (size_t i = 0; i < disc.size(); i += 4) ASSERT_EQ(disc[i] & disc[i + 1] & disc[i + 2], 255);
    }
}

}  // namespace
