// The whole level loop on the real content: a run lost on an obstacle and retried, a run won
// through the finish line, and the unlock schedule of the catalogue.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Trace.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Map.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/Menus.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "game/runner/Character.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class LevelLoopTest : public testing_support::BootedGame {
protected:
    void SetUp() override {
        tracePath = std::filesystem::path(::testing::TempDir()) / ("level-" + std::to_string(::getpid()) + ".jsonl");
        Boot();
    }
    void TearDown() override {
        BootedGame::TearDown();
        std::filesystem::remove(tracePath);
    }
    void Play() {
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    int Count(const std::string& event, const std::string& key, const std::string& value) {
        std::ifstream in(tracePath);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == event && j.contains(key) && j[key] == value &&
                (event != "sound" || j.value("played", false)))
                ++n;
        }
        return n;
    }
};

TEST_F(LevelLoopTest, ARunLostOnAnObstacleIsRetriedOnTheSameMap) {
    Play();
    double start = engine::Time::time;
    while (game->state() == Game::States::Playing && engine::Time::time - start < 20) Frames(1);
    EXPECT_EQ(game->state(), Game::States::Lose);  // the low wall across the road, without a jump
    EXPECT_EQ(Count("sound", "name", "Death"), 1);
    EXPECT_EQ(Count("analytics", "op", "OnGameFinished"), 1);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 1), 1);
    Frames(2);  // the lose menu's buttons are live from its first frame
    Menus::Of(*game)->menuLose->bRetry->Press();
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Home);
    ASSERT_TRUE(game->map());
    EXPECT_EQ(game->map()->gameObject()->name, "Map0");
}

TEST_F(LevelLoopTest, ARunWonThroughTheFinishStoresTheNextLevelAndTheBest) {
    Play();
    // Past the last obstacle of the first map, the runner runs on to the finish line.
    player->character->transform()->setPosition({0, 0, 880});
    double start = engine::Time::time;
    bool batteryShown = false;
    while (game->state() == Game::States::Playing && engine::Time::time - start < 40) {
        Frames(1);
        batteryShown = batteryShown || player->batteryScreen->gameObject()->activeSelf();
    }
    EXPECT_TRUE(batteryShown);
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_TRUE(player->character->Freeze);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 2);
    EXPECT_GT(engine::KeyValueStore::Default().GetInt("BESTSCORE1", 0), 0);
    EXPECT_EQ(Count("sound", "name", "End"), 1);
}

TEST_F(LevelLoopTest, TheCatalogueIntroducesAnAppOnEachOfItsNextLevels) {
    auto* schedule = game->context().Get<UnlockManager>();
    ASSERT_TRUE(schedule);
    std::vector<int> maps;
    for (auto& e : schedule->Unlocks()) maps.push_back(e.MapNumber());
    // One new app at a time, until Map28; the levels between bring a helper or combine what the
    // player has.
    EXPECT_EQ(maps, (std::vector<int>{1, 2, 3, 4, 7, 8, 11, 13, 16, 17, 19, 20, 22, 24, 25, 27, 28}));
    EXPECT_TRUE(schedule->fromIndex());  // read from the build's index, not from every map
}

}  // namespace
