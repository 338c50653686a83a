// Every map of the catalogue can be won by the simple pilot (tests/game/level/Pilot.hpp): it stands
// for a player, not a good one, so a map it wins is one a person can win.
#include <gtest/gtest.h>

#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "tests/game/BootedGame.hpp"
#include "tests/game/level/Pilot.hpp"

using namespace Orvane;
using testing_support::Pilot;

namespace {

class WinnableMapsTest : public testing_support::BootedGame, public ::testing::WithParamInterface<int> {};

TEST_P(WinnableMapsTest, APilotWinsIt) {
    Boot();
    int level = GetParam() + 1;
    engine::KeyValueStore::Default().SetInt("LEVEL1", level);
    app->scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
    game->setState(Game::States::None);  // rebuilt for the stored level on the way home
    game->setState(Game::States::Home);
    Frames(1);
    ASSERT_EQ(game->map()->gameObject()->name, "Map" + std::to_string(GetParam()));
    game->menuHome->bPlay->Press();
    Frames(1);
    Pilot pilot(*game, *player);
    double start = engine::Time::time;
    while (game->state() == Game::States::Playing && engine::Time::time - start < 120) {
        pilot.Step();
        Frames(1);
    }
    EXPECT_EQ(game->state(), Game::States::Win) << "lost at z = " << player->character->transform()->position().z;
}

INSTANTIATE_TEST_SUITE_P(Maps, WinnableMapsTest, ::testing::Range(0, 14));

}  // namespace
