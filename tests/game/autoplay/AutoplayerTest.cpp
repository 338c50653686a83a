// The bot at the controls of the real game, acting only through queued pointer events: it goes
// through the menus, wins the first map and goes on to the next level; the straight player, who
// does nothing, loses it and retries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/app/Trace.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/ui/Button.hpp"

#include "engine/store/KeyValueStore.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "engine/resources/Resources.hpp"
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

// The incoming-call screen as the helpers' screen shows it: found by its name, read through its
// component's fields, answered by a tap on one of its two buttons.
class IncomingCall : public engine::Component {
public:
    bool isPositive = false;
    void Reflect(engine::Fields& f) override { f("isPositive", isPositive); }
};

constexpr const char* kCallScreen = R"({"name": "IncomingCall", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "IncomingCall"}],
  "children": [
    {"name": "bAccept", "components": [{"type": "RectTransform", "anchorMin": [0.3, 0.5], "anchorMax": [0.3, 0.5],
        "sizeDelta": [260, 160]}, {"type": "Image", "color": "#44CC66"}, {"type": "Button"}]},
    {"name": "bDecline", "components": [{"type": "RectTransform", "anchorMin": [0.7, 0.5], "anchorMax": [0.7, 0.5],
        "sizeDelta": [260, 160]}, {"type": "Image", "color": "#EE4444"}, {"type": "Button"}]}]})";

TEST_F(AutoplayerTest, AnswersACallAsTheCallerDeserves) {
    Boot();  // registers the engine's and the game's components
    // Stands in for the game's call screen until the game has one of its own.
    if (engine::ComponentRegistry::IsRegistered("IncomingCall") &&
        engine::ComponentRegistry::NameOf(std::type_index(typeid(IncomingCall))) != "IncomingCall")
        GTEST_SKIP() << "the game has its own IncomingCall component";
    engine::ComponentRegistry::Register<IncomingCall>("IncomingCall");
    std::vector<engine::TemplateError> errors;
    auto screen = engine::Template::Parse(kCallScreen, "call.json", "IncomingCall", errors);
    ASSERT_TRUE(screen) << (errors.empty() ? "" : errors[0].message);
    for (bool positive : {true, false}) {
        Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
        for (int f = 0; f < 120 && game->state() != Game::States::Playing; ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
        ASSERT_EQ(game->state(), Game::States::Playing);
        engine::GameObject* call = app->scene().Instantiate(*screen->root(), app->scene().Find("UI")->transform());
        call->GetComponent<IncomingCall>()->isPositive = positive;
        int accepted = 0, declined = 0;
        engine::Transform* t = call->transform();
        t->Find("bAccept")->gameObject()->GetComponent<engine::Button>()->AddListener([&] { ++accepted; });
        t->Find("bDecline")->gameObject()->GetComponent<engine::Button>()->AddListener([&] {
            ++declined;
            call->SetActive(false);  // the screen goes once answered
        });
        t->Find("bAccept")->gameObject()->GetComponent<engine::Button>()->AddListener([&] { call->SetActive(false); });
        for (int f = 0; f < 30; ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
        EXPECT_EQ(accepted, positive ? 1 : 0) << (positive ? "a helper" : "the thief");
        EXPECT_EQ(declined, positive ? 0 : 1) << (positive ? "a helper" : "the thief");
        app->scene().Destroy(call);
        game->setState(Game::States::Home);
    }
}

TEST(AutoplayMode, ByName) {
    EXPECT_EQ(Autoplay::ParseMode("smart"), Autoplay::Mode::Smart);
    EXPECT_EQ(Autoplay::ParseMode("straight"), Autoplay::Mode::Straight);
    EXPECT_FALSE(Autoplay::ParseMode(""));
    EXPECT_FALSE(Autoplay::ParseMode("clever"));
}

}  // namespace

namespace {

// A road shut across its whole width by two rows of tall walls, with a hidden side road round
// them: only the GPS gets the runner through.
constexpr const char* kDetourMap = R"({"name": "Detour",
  "components": [{"type": "Map", "ground": "@Ground", "obstaclesParent": "@Obstacles", "sideroadsParent": "@SideRoads"}],
  "children": [
    {"name": "Ground", "children": [
      {"name": "Road", "layer": "Ground", "transform": {"p": [0, -0.5, 120]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "size": [6, 1, 280], "material": "Road"},
                      {"type": "BoxCollider", "size": [6, 1, 280]}]}]},
    {"name": "Gates", "children": []},
    {"name": "Obstacles", "children": [
      {"template": "Obstacles/WallSolid", "name": "ShutL", "transform": {"p": [-1, 0, 130]}},
      {"template": "Obstacles/WallSolid", "name": "ShutR", "transform": {"p": [2, 0, 130]}},
      {"template": "Obstacles/WallSolid", "name": "Shut2L", "transform": {"p": [-2, 0, 150]}},
      {"template": "Obstacles/WallSolid", "name": "Shut2R", "transform": {"p": [1, 0, 150]}}]},
    {"name": "SideRoads", "children": [{"template": "Course/SideRoad", "name": "Detour", "transform": {"p": [0, 0, 100]}}]},
    {"template": "Course/FinishLine", "name": "FinishLine", "transform": {"p": [0, 0, 220]}}]})";

TEST_F(AutoplayerTest, RaisesTheSideRoadAndRidesRoundAShutRoad) {
    Boot();
    std::vector<engine::TemplateError> errors;
    auto map = engine::Template::Parse(kDetourMap, "detour.json", "Maps/Detour", errors);
    ASSERT_TRUE(map) << (errors.empty() ? "" : errors[0].ToString());
    app->scene().FindComponent<ResourcesManager>()->setMapLast(map);
    game->setState(Game::States::None);
    game->setState(Game::States::Home);
    Frames(1);
    ASSERT_EQ(game->map()->gameObject()->name, "Detour");
    player->AddApp(*engine::Resources::Load<engine::Template>("Apps/BtGPS"), "option");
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
    std::vector<engine::TemplateError> errors;
    auto map = engine::Template::Parse(kGapMap, "gap.json", "Maps/Gap", errors);
    ASSERT_TRUE(map) << (errors.empty() ? "" : errors[0].ToString());
    for (Autoplay::Mode mode : {Autoplay::Mode::Straight, Autoplay::Mode::Smart}) {
        app->scene().FindComponent<ResourcesManager>()->setMapLast(map);
        game->setState(Game::States::None);
        game->setState(Game::States::Home);
        Frames(1);
        player->AddApp(*engine::Resources::Load<engine::Template>("Apps/BtJump"), "option");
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
