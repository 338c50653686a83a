// The human player's limits and what they cost: its steering finger (lag, overshoot, a miss for
// every move) on its own, and the human at the controls of the real game, where a narrow tap
// window or a gap narrower than its miss fails a share of its players and a wide one does not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Trace.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/apps/AppTray.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/autoplay/HumanHand.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Move {
    float peakAt = 0, past = 0, fastest = 0;
};

// A finger at rest at 0 sent to `to`: when it went furthest, how far past `to`, and its top speed.
Move StepTo(const Autoplay::Profile& p, float to) {
    Autoplay::SteeringFinger finger(p);
    Autoplay::Dice dice(1);
    finger.PutDown(0);
    Move m;
    float last = 0, furthest = 0;
    for (int f = 1; f <= 120; ++f) {
        float x = finger.Follow(to, kFrame, dice);
        m.fastest = std::max(m.fastest, std::fabs(x - last) / kFrame);
        if (std::fabs(x) > furthest) furthest = std::fabs(x), m.peakAt = f * kFrame;
        last = x;
    }
    m.past = furthest - std::fabs(to);
    return m;
}

TEST(SteeringFinger, AMoveGoesItsSharePastThePointAtItsPeakTimeAndNoFasterThanADrag) {
    struct Case {
        float peak, overshoot, dragSpeed, move;
    };
    const Case cases[] = {
        {0.22f, 0.12f, 100, 2},   // the default hand, unhurried by the drag's top speed
        {0.4f, 0.3f, 100, -1.5f}, // a slower, sloppier one, leftwards
        {0.22f, 0.12f, 4, 3},     // held back by the drag's top speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peak);
        Autoplay::Profile p = Autoplay::ProfileOf(Autoplay::Mode::Human);
        p.steerPeak = c.peak, p.steerOvershoot = c.overshoot, p.dragSpeed = c.dragSpeed, p.wobble = 0;
        Move m = StepTo(p, c.move);
        EXPECT_LE(m.fastest, c.dragSpeed + 1e-3f);
        if (c.dragSpeed < 10) {
            EXPECT_GE(m.peakAt, std::fabs(c.move) / c.dragSpeed) << "no faster than a drag";
            continue;
        }
        EXPECT_NEAR(m.peakAt, c.peak, 0.03f);
        EXPECT_NEAR(m.past, c.overshoot * std::fabs(c.move), 0.25f * c.overshoot * std::fabs(c.move));
    }
}

TEST(SteeringFinger, EveryMoveComesToRestOffThePointByItsOwnMiss) {
    Autoplay::Profile p = Autoplay::ProfileOf(Autoplay::Mode::Human);
    p.wobble = 0.2f;
    Autoplay::SteeringFinger finger(p);
    Autoplay::Dice dice(7);
    finger.PutDown(0);
    double sum = 0, squares = 0;
    const int moves = 400;
    for (int i = 0; i < moves; ++i) {
        float to = i % 2 ? 1.0f : -1.0f;
        float x = 0;
        for (int f = 0; f < 60; ++f) x = finger.Follow(to, kFrame, dice);
        // A hand that follows its aim a little further keeps the miss of its move.
        float nudged = 0;
        for (int f = 0; f < 60; ++f) nudged = finger.Follow(to + 0.1f, kFrame, dice);
        EXPECT_NEAR(nudged - x, 0.1f, 1e-3f) << "move " << i;
        sum += x - to, squares += (x - to) * (x - to);
    }
    double mean = sum / moves, spread = std::sqrt(squares / moves - mean * mean);
    EXPECT_NEAR(mean, 0, 0.03);
    EXPECT_NEAR(spread, p.wobble, 0.2 * p.wobble);
}

// A road with what the test lays on it at 100 m, and the finish far beyond.
testing_support::RoadMap MapWith(const std::string& obstacles) {
    return {.width = 6, .length = 320, .roadZ = 150, .finishZ = 300, .obstacles = obstacles};
}

std::string Obstacle(const char* kind, const char* name, float x, float z) {
    return std::string(R"({"template": "Obstacles/)") + kind + R"(", "name": ")" + name + R"(", "transform": {"p": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + "]}}";
}

class HumanTest : public testing_support::BootedGame {
protected:
    struct Outcome {
        bool lost = false;
        std::vector<double> jumps;  // when the jump app was tapped
    };
    // One run of `profile` on `map` (with a jump app on the phone, or none) until it loses or is
    // past 160 m.
    Outcome Run(const std::shared_ptr<engine::Template>& map, const Autoplay::Profile& profile, bool jump = true) {
        HomeOn(map);
        AppTray& tray = AppTray::Of(player->context());
        while (tray.TakeNewest("wear")) {
        }
        if (jump) tray.Add(*engine::Resources::Load<engine::Template>("Apps/BtJump"), "option");
        Autoplay::Autoplayer bot(app->scene(), profile);
        std::ifstream::pos_type from = TraceSize();
        for (int f = 0; f < 60 * 12 && game->state() != Game::States::Lose; ++f) {
            bot.BeforeFrame();
            Frames(1);
            if (game->state() == Game::States::Playing && player->character->transform()->position().z > 160) break;
        }
        Outcome out{game->state() == Game::States::Lose, {}};
        std::ifstream in(tracePath);
        in.seekg(from);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["event"] == "app" && e.value("op", "") == "tapped" && e.value("name", "") == "BtJump")
                out.jumps.push_back(e["time"].get<double>());
        }
        return out;
    }
    std::ifstream::pos_type TraceSize() {
        return static_cast<std::ifstream::pos_type>(std::filesystem::file_size(tracePath));
    }
    void BootTraced() {
        tracePath = std::filesystem::path(::testing::TempDir()) / ("rh-human-" + std::to_string(::getpid()) + ".jsonl");
        Boot();
    }
    void TearDown() override {
        BootedGame::TearDown();
        engine::Trace::Close();
        if (!tracePath.empty()) std::filesystem::remove(tracePath);
    }
    static Autoplay::Profile Human(uint64_t seed) {
        Autoplay::Profile p = Autoplay::ProfileOf(Autoplay::Mode::Human);
        p.seed = seed;
        return p;
    }
};

constexpr int kPlayers = 12;

// Two low walls 20 m apart are cleared by one jump tapped in a narrow moment (the further apart, the
// narrower); one wall alone leaves about a second.
TEST_F(HumanTest, MissesANarrowTapWindowAFairShareOfTheTimeAndAWideOneAlmostNever) {
    BootTraced();
    struct Case {
        const char* name;
        std::string obstacles;
        int leastLost, mostLost;
    };
    const Case cases[] = {
        {"a pair", Obstacle("WallFull", "Low0", 0, 100) + "," + Obstacle("WallFull", "Low1", 0, 120), 2, 8},
        {"one wall", Obstacle("WallFull", "Low0", 0, 100), 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto map = MapFromText(MapWith(c.obstacles), "Human");
        ASSERT_TRUE(map);
        ASSERT_FALSE(Run(map, Autoplay::ProfileOf(Autoplay::Mode::Smart)).lost) << "the smart player clears it";
        int lost = 0;
        for (uint64_t seed = 1; seed <= kPlayers; ++seed) {
            Outcome o = Run(map, Human(seed));
            lost += o.lost;
            // One tap for the walls: another only once it could have seen the first one land.
            for (size_t i = 1; i < o.jumps.size(); ++i)
                EXPECT_GE(o.jumps[i] - o.jumps[i - 1], Human(seed).reaction) << "seed " << seed;
        }
        EXPECT_GE(lost, c.leastLost);
        EXPECT_LE(lost, c.mostLost);
    }
}

// A gap between two wide blocks, off the road's centre so that the finger has to move to it.
TEST_F(HumanTest, SteersThroughAWideGapAndMissesOneNarrowerThanItsMiss) {
    BootTraced();
    struct Case {
        float gap;
        int leastLost, mostLost;
    };
    const Case cases[] = {{2.4f, 0, 1}, {0.8f, 3, kPlayers}};
    const float centre = 1.0f, half = 1.5f;  // a wide block is 3 m across
    Autoplay::Profile shaky = Human(1);
    shaky.wobble = 0.3f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        std::string blocks = Obstacle("BlockWide", "Left", centre - c.gap / 2 - half, 100) + "," +
                             Obstacle("BlockWide", "Right", centre + c.gap / 2 + half, 100);
        auto map = MapFromText(MapWith(blocks), "Human");
        ASSERT_TRUE(map);
        ASSERT_FALSE(Run(map, Autoplay::ProfileOf(Autoplay::Mode::Smart), false).lost) << "the smart player steers through";
        int lost = 0;
        for (uint64_t seed = 1; seed <= kPlayers; ++seed) {
            shaky.seed = seed;
            lost += Run(map, shaky, false).lost;
        }
        EXPECT_GE(lost, c.leastLost);
        EXPECT_LE(lost, c.mostLost);
    }
}

}  // namespace
