// The bot at the controls of the real game, acting only through queued pointer events: it goes
// through the menus, wins the first map and goes on to the next level; the straight player, who
// does nothing, loses it and retries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/Trace.hpp"

#include "engine/store/KeyValueStore.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Map.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class AutoplayerTest : public testing_support::BootedGame {
protected:
    // Plays until `until` states were entered (or the time runs out); the states in order.
    std::vector<Game::States> PlayFor(Autoplay::Mode mode, size_t until, double seconds) {
        Autoplay::Autoplayer bot(app->scene(), mode);
        std::vector<Game::States> seen{game->state()};
        for (int f = 0; f < seconds * 60 && seen.size() < until; ++f) {
            bot.BeforeFrame();
            Frames(1);
            if (game->state() != seen.back()) seen.push_back(game->state());
        }
        return seen;
    }
};

TEST_F(AutoplayerTest, WinsTheFirstMapAndGoesOn) {
    auto tracePath = std::filesystem::path(::testing::TempDir()) / ("rh-autoplay-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(engine::Trace::Open(tracePath.string()));
    Boot();
    auto seen = PlayFor(Autoplay::Mode::Smart, 5, 90);
    using S = Game::States;
    EXPECT_EQ(seen, (std::vector<S>{S::Home, S::Playing, S::Win, S::Home, S::Playing}));
    EXPECT_EQ(game->dataManager()->GetLevel(), 2);
    EXPECT_EQ(game->map()->gameObject()->name, "Map1");

    // What the level checker reads: the taps, each obstacle passed with its gap, then the
    // finish and the score before the win.
    engine::Trace::Close();
    std::ifstream in(tracePath);
    std::vector<std::string> order;
    int taps = 0, passed = 0;
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        std::string kind = e["event"];
        if (kind == "app" && e["op"] == "tapped") taps += e["name"] == "BtJump";
        if (kind == "obstacle" && e["op"] == "passed") {
            ++passed;
            EXPECT_GT(e["gap"].get<float>(), 0) << line;
        }
        if (kind == "finish" || kind == "score" || (kind == "state" && e["state"] == "Win")) order.push_back(kind);
    }
    std::filesystem::remove(tracePath);
    EXPECT_GE(taps, 1) << "the first map has low walls to jump";
    EXPECT_GE(passed, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"finish", "score", "state"}));
}

TEST_F(AutoplayerTest, TheStraightPlayerLosesAndRetries) {
    Boot();
    auto seen = PlayFor(Autoplay::Mode::Straight, 5, 60);
    using S = Game::States;
    EXPECT_EQ(seen, (std::vector<S>{S::Home, S::Playing, S::Lose, S::Home, S::Playing}));
    EXPECT_EQ(game->dataManager()->GetLevel(), 1);
    EXPECT_TRUE(player->appPos->childCount() <= 1) << "no app is ever tapped, and the phone keeps at most one";
}

TEST(AutoplayMode, ByName) {
    EXPECT_EQ(Autoplay::ParseMode("smart"), Autoplay::Mode::Smart);
    EXPECT_EQ(Autoplay::ParseMode("straight"), Autoplay::Mode::Straight);
    EXPECT_FALSE(Autoplay::ParseMode(""));
    EXPECT_FALSE(Autoplay::ParseMode("clever"));
}

}  // namespace
