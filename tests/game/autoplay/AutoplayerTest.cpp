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
#include "engine/resources/Template.hpp"
#include "engine/ui/Button.hpp"

#include "engine/store/KeyValueStore.hpp"
#include "game/apps/AppTray.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "engine/resources/Resources.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class AutoplayerTest : public testing_support::BootedGame {
protected:
    // Plays until `until` states were entered (or the time runs out); the states in order.
    std::vector<Game::States> PlayFor(Autoplay::Mode mode, size_t until, double seconds) {
        // The bot is built anew for each call, so nothing it learned in one run carries over to
        // the next.
        Autoplay::Autoplayer bot(app->scene(), mode);
        // The starting state counts towards `until`: with 5, the loop stops at the fourth change.
        std::vector<Game::States> seen{game->state()};
        // Time is counted in frames at 60 to the second, so 90 seconds is at most 5400 passes. A
        // bot that gets stuck ends in a failed comparison, not an endless test.
        for (int f = 0; f < seconds * 60 && seen.size() < until; ++f) {
            // The bot goes first, so the pointer events it queues are waiting when the frame runs.
            bot.BeforeFrame();
            Frames(1);
            // The state is sampled once a frame and kept only when it differs from the last one,
            // so `seen` has no repeats in a row, and a state entered and left within one frame
            // would not show.
            if (game->state() != seen.back()) seen.push_back(game->state());
        }
        return seen;
    }
};

TEST_F(AutoplayerTest, WinsTheFirstMapAndGoesOn) {
    tracePath = std::filesystem::path(::testing::TempDir()) / ("rh-autoplay-" + std::to_string(::getpid()) + ".jsonl");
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

// A loss must not advance the level: after Lose, the second Playing is still level 1, where the
// winner above is on 2.
TEST_F(AutoplayerTest, TheStraightPlayerLosesAndRetries) {
    Boot();
    auto seen = PlayFor(Autoplay::Mode::Straight, 5, 60);
    using S = Game::States;
    EXPECT_EQ(seen, (std::vector<S>{S::Home, S::Playing, S::Lose, S::Home, S::Playing}));
    EXPECT_EQ(game->dataManager()->GetLevel(), 1);
    EXPECT_TRUE(player->appPos->childCount() <= 1) << "no app is ever tapped, and the phone keeps at most one";
}

// A call rung by a marker on the road, as the course rings one: the bot lets a friend in and turns
// the thief away, through the call screen's own buttons.
TEST_F(AutoplayerTest, AnswersACallAsTheCallerDeserves) {
    Boot();
    auto markerTpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    ASSERT_TRUE(markerTpl);
    for (const char* caller : {"HHunter", "HThief"}) {
        Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
        for (int f = 0; f < 120 && game->state() != Game::States::Playing; ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
        ASSERT_EQ(game->state(), Game::States::Playing);
        auto* marker = app->scene().Instantiate(*markerTpl->root(), nullptr)->GetComponent<CallMarker>();
        marker->helper = engine::AssetRef<engine::Template>(std::string("Helpers/") + caller);
        IncomingCall* call = marker->Ring();
        ASSERT_TRUE(call) << caller;
        const bool positive = call->isPositive;
        int accepted = 0, declined = 0;
        call->bAccept->AddListener([&] { ++accepted; });
        call->bDecline->AddListener([&] { ++declined; });
        for (int f = 0; f < 30 && IncomingCall::Showing(GameContext::Of(app->scene())); ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
        EXPECT_EQ(positive, std::string(caller) != "HThief");
        EXPECT_EQ(accepted, positive ? 1 : 0) << caller;
        EXPECT_EQ(declined, positive ? 0 : 1) << caller;
        app->scene().Destroy(marker->gameObject());
        game->setState(Game::States::Home);
    }
}

TEST(AutoplayMode, ByName) {
    EXPECT_EQ(Autoplay::ParseMode("smart"), Autoplay::Mode::Smart);
    EXPECT_EQ(Autoplay::ParseMode("straight"), Autoplay::Mode::Straight);
    // An unknown name gives an empty result, not a default mode, so the caller can tell a wrong
    // name from a real choice.
    EXPECT_FALSE(Autoplay::ParseMode(""));
    EXPECT_FALSE(Autoplay::ParseMode("clever"));
}

}  // namespace

namespace {

// A road shut across its whole width by two rows of tall walls, with a hidden side road round
// them: only the GPS gets the runner through.
const testing_support::RoadMap kDetourMap = {.width = 6, .length = 280, .roadZ = 120, .finishZ = 220,
                            .obstacles = R"(
      {"template": "Obstacles/WallSolid", "name": "ShutL", "transform": {"p": [-1, 0, 130]}},
      {"template": "Obstacles/WallSolid", "name": "ShutR", "transform": {"p": [2, 0, 130]}},
      {"template": "Obstacles/WallSolid", "name": "Shut2L", "transform": {"p": [-2, 0, 150]}},
      {"template": "Obstacles/WallSolid", "name": "Shut2R", "transform": {"p": [1, 0, 150]}})",
                            .sideRoads = R"({"template": "Course/SideRoad", "name": "Detour", "transform": {"p": [0, 0, 100]}})"};

TEST_F(AutoplayerTest, RaisesTheSideRoadAndRidesRoundAShutRoad) {
    Boot();
    auto map = MapFromText(kDetourMap, "Detour");
    ASSERT_TRUE(map);
    HomeOn(map);
    ASSERT_EQ(game->map()->gameObject()->name, "Detour");
    Orvane::AppTray::Of(player->context()).Add(*engine::Resources::Load<engine::Template>("Apps/BtGPS"), "option");
    Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
    bool rode = false;
    for (int f = 0; f < 60 * 40 && game->state() != Game::States::Win && game->state() != Game::States::Lose; ++f) {
        bot.BeforeFrame();
        Frames(1);
        rode = rode || player->character->transform()->position().x > 6;
    }
    EXPECT_TRUE(rode) << "round the walls on the side road";
    EXPECT_EQ(game->state(), Game::States::Win);
}

}  // namespace

namespace {

// The road breaks off over the water for eight metres: a runner that does not hop it sinks.
constexpr const char* kGapMap = R"({"name": "Gap",
  "components": [{"type": "Map", "ground": "@Ground", "obstaclesParent": "@Obstacles", "sideroadsParent": "@SideRoads"}],
  "children": [
    {"name": "Ground", "children": [
      {"name": "Before", "layer": "Ground", "transform": {"p": [0, -0.5, 37.5]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [6, 1, 115], "material": "Road"},
                      {"type": "BoxCollider", "size": [6, 1, 115]}]},
      {"name": "After", "layer": "Ground", "transform": {"p": [0, -0.5, 181.5]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [6, 1, 157], "material": "Road"},
                      {"type": "BoxCollider", "size": [6, 1, 157]}]}]},
    {"name": "Waters", "children": [
      {"template": "Course/Water", "name": "W0", "transform": {"p": [0, 0, -40]}},
      {"template": "Course/Water", "name": "W1", "transform": {"p": [0, 0, 20]}},
      {"template": "Course/Water", "name": "W2", "transform": {"p": [0, 0, 80]}},
      {"template": "Course/Water", "name": "W3", "transform": {"p": [0, 0, 140]}},
      {"template": "Course/Water", "name": "W4", "transform": {"p": [0, 0, 200]}},
      {"template": "Course/Water", "name": "W5", "transform": {"p": [0, 0, 260]}},
      {"template": "Course/Water", "name": "W6", "transform": {"p": [0, 0, 320]}},
      {"template": "Course/Water", "name": "W7", "transform": {"p": [0, 0, 380]}},
      {"template": "Course/Water", "name": "W8", "transform": {"p": [0, 0, 440]}},
      {"template": "Course/Water", "name": "W9", "transform": {"p": [0, 0, 500]}}]},
    {"name": "Gates", "children": []},
    {"name": "Obstacles", "children": []},
    {"name": "SideRoads", "children": []},
    {"template": "Course/FinishLine", "name": "FinishLine", "transform": {"p": [0, 0, 220]}}]})";

TEST_F(AutoplayerTest, HopsABreakInTheRoad) {
    Boot();
    auto map = MapFromText(kGapMap, "Gap");
    ASSERT_TRUE(map);
    for (Autoplay::Mode mode : {Autoplay::Mode::Straight, Autoplay::Mode::Smart}) {
        HomeOn(map);
        Orvane::AppTray::Of(player->context()).Add(*engine::Resources::Load<engine::Template>("Apps/BtJump"), "option");
        Autoplay::Autoplayer bot(app->scene(), mode);
        for (int f = 0; f < 60 * 40 && game->state() != Game::States::Win && game->state() != Game::States::Lose; ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
        EXPECT_EQ(game->state(), mode == Autoplay::Mode::Smart ? Game::States::Win : Game::States::Lose)
            << (mode == Autoplay::Mode::Smart ? "hopped" : "sank");
    }
}

}  // namespace

namespace {

// A door that closes as the runner nears, then a bar with room under it for a smaller phone only.
const testing_support::RoadMap kNarrowMap = {.width = 6, .length = 320, .roadZ = 140, .finishZ = 260,
                            .obstacles = R"(
      {"template": "Obstacles/ClosingDoor", "name": "Doors", "transform": {"p": [0, 0, 120]}},
      {"template": "Obstacles/Bar", "name": "Bar", "transform": {"p": [0, 0, 200]}})"};

TEST_F(AutoplayerTest, BurstsThroughTheDoorAndWorksTheSettingsScreenUnderTheBar) {
    struct Case {
        Autoplay::Mode mode;
        std::vector<const char*> apps;
        Game::States end;
        float lostNear;  // where the run ends when lost
    };
    const Case cases[] = {
        {Autoplay::Mode::Smart, {"BtSpeed", "BtSettings"}, Game::States::Win, 0},
        {Autoplay::Mode::Human, {"BtSpeed", "BtSettings"}, Game::States::Win, 0},
        {Autoplay::Mode::Smart, {"BtSettings"}, Game::States::Lose, 120},
        {Autoplay::Mode::Smart, {"BtSpeed"}, Game::States::Lose, 200},
    };
    Boot();
    auto map = MapFromText(kNarrowMap, "Narrow");
    ASSERT_TRUE(map);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Autoplay::ModeName(c.mode)) + " with " + c.apps.back());
        HomeOn(map);
        Orvane::AppTray& tray = Orvane::AppTray::Of(player->context());
        while (tray.TakeNewest("wear")) {
        }
        for (const char* a : c.apps) tray.Add(*engine::Resources::Load<engine::Template>(std::string("Apps/") + a), "option");
        Autoplay::Autoplayer bot(app->scene(), c.mode);
        float z = 0;
        for (int f = 0; f < 60 * 40 && game->state() != Game::States::Win && game->state() != Game::States::Lose; ++f) {
            bot.BeforeFrame();
            Frames(1);
            if (game->state() == Game::States::Playing && player->canUseApps) z = player->character->transform()->position().z;
        }
        EXPECT_EQ(game->state(), c.end);
        if (c.end == Game::States::Lose) {
            EXPECT_NEAR(z, c.lostNear, 3);
        }
    }
}

}  // namespace
