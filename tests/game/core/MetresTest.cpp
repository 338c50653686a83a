// The distance text: the score times ten in metres, written as the language writes numbers and
// metres, with the two digits of a score of 0 the screens have always shown.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/resources/Resources.hpp"
#include "engine/ui/Strings.hpp"
#include "game/core/Metres.hpp"

using namespace Orvane;

TEST(Metres, ReadsAsTheScoreTimesTenInTheLanguagesUnit) {
    engine::Resources::SetRoots({RH_RESOURCES_DIR});
    struct Case {
        const char* lang;
        int score;
        const char* text;
    } cases[] = {
        {"en", 0, "00 m"},      {"en", 1, "10 m"},       {"en", 99, "990 m"},          {"en", 100, "1,000 m"},
        {"en", 9999, "99,990 m"}, {"en", -12, "-120 m"}, {"en", INT_MAX, "21,474,836,470 m"},
        {"en", INT_MIN, "-21,474,836,480 m"},
        {"de", 1234, "12.340 m"}, {"ru", 1234, "12\u00A0340 м"}, {"ko", 12, "120m"},  {"zh", 12, "120 米"},
    };
    for (const Case& c : cases) {
        engine::Strings::SetLanguage(c.lang);
        EXPECT_EQ(MetresText(c.score), c.text) << c.lang << " " << c.score;
    }
    EXPECT_EQ(Metres(12), 120);
}
