// Every reaction to a state change is a listener at its place in Game::StateOrder: a listener at the
// components' place sees the world as the transition found it (the runner already stopped), one
// after the last place sees it complete.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

namespace Orvane {
namespace {

// Listeners record a snapshot of the game at a chosen place in the order, and the tests compare
// snapshots once the transition is over.
class StateOrderTest : public testing_support::BootedGame {
protected:
    void SetUp() override { Boot(); }
    struct Seen {
        float runSpeed = -1;
        bool gameMenu = false, winMenu = false, homeMenu = false;
        int level = 0;
        const Map* map = nullptr;
    };
    // The values fill Seen by position, so their order must follow its fields; swapping two of the
    // menu flags would still compile.
    Seen Look() const {
        Menus* menus = Menus::Of(*game);
        return {player->character->runSpeed, menus->menuGame->gameObject()->activeSelf(),
                menus->menuWin->gameObject()->activeSelf(), menus->menuHome->gameObject()->activeSelf(),
                game->dataManager()->GetLevel(), game->map()};
    }
    // What a listener at `place` sees of each transition to `state`.
    std::vector<Seen>& Watch(int place, Game::States state) {
        // The listener keeps a reference to this vector, so its address must hold when a later
        // Watch adds another.
        auto& seen = watched_.emplace_back();
        game->onStateChange().AddListener(game, place, [this, state, &seen](Game::States s) {
            // One entry is added per matching transition, so a size of 1 in the tests also proves
            // that the state was announced exactly once.
            if (s == state) seen.push_back(Look());
        });
        return seen;
    }
    // A list, because its elements stay put as it grows; a vector of vectors could move them and
    // leave earlier listeners with dangling references.
    std::list<std::vector<Seen>> watched_;
};

TEST_F(StateOrderTest, AWinIsHeardWithTheRunnerStoppedAndSeenCompleteAfterTheLastPlace) {
    Menus::Of(*game)->menuHome->bPlay->Press();
    Frames(30);
    ASSERT_EQ(game->state(), Game::States::Playing);
    // Without a moving runner here, the zero speed seen later would prove nothing.
    ASSERT_GT(player->character->runSpeed, 0);
    const int level = game->dataManager()->GetLevel();
    auto& early = Watch(Game::StateOrder::Components, Game::States::Win);
    auto& late = Watch(Game::StateOrder::Map + 1, Game::States::Win);
    game->Win();
    // No frame runs in between: the listeners have been called by the time Win() returns.
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].runSpeed, 0) << "the runner stops before anyone hears";
    EXPECT_TRUE(early[0].gameMenu && !early[0].winMenu) << "the menus switch after the components";
    EXPECT_EQ(early[0].level, level) << "the next level is stored after the components";
    ASSERT_EQ(late.size(), 1u);
    EXPECT_TRUE(!late[0].gameMenu && late[0].winMenu);
    EXPECT_EQ(late[0].level, level + 1);
}

TEST_F(StateOrderTest, HomeShowsItsMenuBeforeTheMapIsRebuilt) {
    Menus::Of(*game)->menuHome->bPlay->Press();
    Frames(30);
    // Kept only to compare addresses; it is not dereferenced after the rebuild.
    const Map* before = game->map();
    auto& beforeMap = Watch(Game::StateOrder::Map - 1, Game::States::Home);
    auto& after = Watch(Game::StateOrder::Map + 1, Game::States::Home);
    game->setState(Game::States::Home);
    ASSERT_EQ(beforeMap.size(), 1u);
    EXPECT_TRUE(beforeMap[0].homeMenu && !beforeMap[0].gameMenu);
    EXPECT_EQ(beforeMap[0].map, before);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0].map, before) << "home builds the map of the stored level last";
    // A null map would also differ from the old one, so the check above is not enough alone.
    EXPECT_TRUE(after[0].map);
}

}  // namespace
}  // namespace Orvane
