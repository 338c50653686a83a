// Every map of the catalogue can be won by the game's own bot, which acts only through a player's
// input (the level checker measures the harder question, how often a player with a person's
// reaction loses there). And every map is lost by a player who does nothing: running straight with
// no taps ends on an obstacle before the finish.
// On the way every call band of the map rings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/app/Trace.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/core/Map.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

constexpr int kMaps = 30;

class LevelRun : public testing_support::BootedGame {
protected:
    // Builds map `n` and presses Play (booting first if needed). RH_LEVEL_TRACE names a trace
    // file, to see what happened on a lost run.
    void StartMap(int n) {
        if (!app) {
            Boot();
            if (const char* trace = std::getenv("RH_LEVEL_TRACE")) engine::Trace::Open(trace);
        }
        engine::KeyValueStore::Default().SetInt("LEVEL1", n + 1);
        app->scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
        game->setState(Game::States::None);  // rebuilt for the stored level on the way home
        game->setState(Game::States::Home);
        Frames(1);
        ASSERT_EQ(game->map()->gameObject()->name, "Map" + std::to_string(n));
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
    }
    template <typename Step>
    void Run(Step step) {
        const double start = engine::Time::time;
        while (game->state() == Game::States::Playing && engine::Time::time - start < 120) {
            step();
            Frames(1);
        }
    }
    float FinishZ() const {
        engine::Transform* finish = game->map()->transform()->Find("FinishLine");
        return finish ? finish->position().z : 0;
    }
    // Where the run ended and what stood there, for the designer who changes the map.
    std::string Where() const {
        const engine::Vec3 at = player->character->transform()->position();
        std::string out = std::string(game->state() == Game::States::Playing ? "still running" : "ended") +
                          " at x = " + std::to_string(at.x) + ", z = " + std::to_string(at.z) + "; near:";
        for (auto& o : game->map()->obstacles)
            if (o && std::fabs(o->transform()->position().z - at.z) < 4)
                out += " " + o->name + (o->activeInHierarchy() ? "" : " (gone)");
        return out;
    }
};

class WinnableMapsTest : public LevelRun, public ::testing::WithParamInterface<int> {};

TEST_P(WinnableMapsTest, TheBotWinsIt) {
    StartMap(GetParam());
    Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
    Run([&] { bot.BeforeFrame(); });
    EXPECT_EQ(game->state(), Game::States::Win) << Where();
    // Every helper the map brings in did call: a band the runner jumps over stays silent.
    for (auto* marker : game->map()->gameObject()->GetComponentsInChildren<CallMarker>(true))
        EXPECT_TRUE(marker->rung()) << marker->gameObject()->name << " never rang";
}

// One boot for all the maps: a straight run is short, the boot is not.
TEST_F(LevelRun, EveryMapRunStraightWithoutATapIsLostBeforeTheFinish) {
    for (int n = 0; n < kMaps; ++n) {
        StartMap(n);
        Run([] {});
        EXPECT_EQ(game->state(), Game::States::Lose) << "Map" << n << ": " << Where();
        EXPECT_LT(player->character->transform()->position().z, FinishZ()) << "Map" << n << ": " << Where();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, WinnableMapsTest, ::testing::Range(0, kMaps));

}  // namespace
