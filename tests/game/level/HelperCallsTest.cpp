// Calls on the real maps: the hunter let in clears the road and the run is won; the thief left
// ringing comes in by himself, takes the newest app, and the stretch that needed it is lost.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Trace.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "tests/game/level/Pilot.hpp"

using namespace Orvane;

namespace {

class HelperCallsTest : public testing_support::BootedGame {
protected:
    void TearDown() override {
        std::filesystem::remove(tracePath_);
        BootedGame::TearDown();
    }
    // Boots, opens a trace and starts the run on the map of `level`.
    void PlayLevel(int level) {
        Boot();
        tracePath_ = dataDir.string() + "-trace.jsonl";
        ASSERT_TRUE(engine::Trace::Open(tracePath_));
        engine::KeyValueStore::Default().SetInt("LEVEL1", level);
        app->scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
        game->setState(Game::States::None);
        game->setState(Game::States::Home);
        Frames(1);
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
    }
    template <typename Done>
    void Fly(testing_support::Pilot& pilot, Done done, double limit = 120) {
        const double start = engine::Time::time;
        while (game->state() == Game::States::Playing && !done() && engine::Time::time - start < limit) {
            pilot.Step();
            Frames(1);
        }
    }
    std::vector<nlohmann::json> Traced(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath_);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == event) out.push_back(j);
        }
        return out;
    }
    int Count(const std::string& event, const std::string& key, const std::string& value) const {
        int n = 0;
        for (auto& j : Traced(event)) n += j.value(key, "") == value;
        return n;
    }
    std::string tracePath_;
};

TEST_F(HelperCallsTest, TheHunterLetInClearsObstaclesAndTheRunIsWon) {
    PlayLevel(6);  // Map5: only the hunter's shots open the row of walls that closes the road
    Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
    const double start = engine::Time::time;
    while (game->state() == Game::States::Playing && engine::Time::time - start < 120) {
        bot.BeforeFrame();
        Frames(1);
    }
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(Count("helper", "op", "call"), 1);
    EXPECT_EQ(Count("helper", "op", "action"), 1);
    EXPECT_GE(Count("obstacle", "by", "HHunter"), 1);
    EXPECT_EQ(Count("helper", "op", "gone"), 1);
}

// On Map10 the thief takes the fireball that the row of walls ahead needs: let in, he costs the run.
TEST_F(HelperCallsTest, TheThiefLeftRingingTakesTheNewestAppAndTheRunIsLost) {
    PlayLevel(11);  // Map10
    testing_support::Pilot pilot(*game, *player);
    pilot.answersCalls = false;
    std::string newest;
    Fly(pilot, [&] {
        if (IncomingCall::Showing(player->context())) return true;
        if (player->appPos->childCount() > 0)
            newest = player->appPos->GetChild(player->appPos->childCount() - 1)->gameObject()->name;
        return false;
    });
    ASSERT_TRUE(IncomingCall::Showing(player->context()));
    ASSERT_FALSE(newest.empty());
    const int appsBefore = player->appPos->childCount();
    Fly(pilot, [&] { return Count("app", "by", "thief") > 0 && player->appPos->childCount() < appsBefore; }, 8);
    auto removed = Traced("app");
    ASSERT_FALSE(removed.empty());
    EXPECT_EQ(removed.back().value("op", ""), "removed");
    EXPECT_EQ(removed.back().value("name", ""), newest);
    EXPECT_EQ(player->appPos->childCount(), appsBefore - 1);
    EXPECT_EQ(Count("helper", "op", "action"), 1);  // he came in by himself
    Fly(pilot, [] { return false; });
    EXPECT_EQ(game->state(), Game::States::Lose);
}

}  // namespace
