// The distance text against the text the screens showed before it was computed (the score with
// "0 m" appended): the same bytes for every score, the two digits of a score of 0 included.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/core/Metres.hpp"

using namespace Orvane;

TEST(Metres, ReadsAsTheScoreFollowedByZeroMetres) {
    for (int score : {0, 1, 9, 10, 12, 99, 100, 9999, -1, -12, INT_MAX, INT_MIN})
        EXPECT_EQ(MetresText(score), std::to_string(score) + "0 m") << score;
    EXPECT_EQ(Metres(12), 120);
}
