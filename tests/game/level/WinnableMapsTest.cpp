// Every map of the catalogue can be won: a simple pilot steers into the widest free lane ahead,
// taps its apps (jump first) in front of what it cannot steer round, and calls the president on a
// row that closes the road. It stands for a player, not a
// good one, so a map it wins is one a person can win.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/BtApp.hpp"
#include "game/apps/BtCallPresident.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/runner/Character.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

struct Span {
    float lo, hi;
};

class Pilot {
public:
    Pilot(Game& game, Player& player) : game_(game), player_(player) {}

    // Steers into the widest free lane ahead; taps an app when only something low blocks the way,
    // and calls the president early enough when a tall row closes the whole road further on.
    void Step() {
        Character& ch = *player_.character;
        engine::Vec3 at = ch.transform()->position();
        bool tall = false;
        float bestGap = 0;
        ch.destination.x = BestLane(Blocked(at, -0.5f, 14, tall), at.x, bestGap);
        if (bestGap < 0 && !tall) TapApp([](BtApp&) { return true; });  // nowhere to steer: over it
        bool rowTall = false;
        float rowGap = 0;
        BestLane(Blocked(at, kNukeFrom, kNukeTo, rowTall), at.x, rowGap);
        if (rowGap < 0 && rowTall) TapApp([](BtApp& a) { return dynamic_cast<BtCallPresident*>(&a) != nullptr; });
    }

private:
    // The call takes about 0.9 s to land: a row this far ahead is then just in front.
    static constexpr float kNukeFrom = 28, kNukeTo = 42;

    std::vector<Span> Blocked(const engine::Vec3& at, float from, float to, bool& tall) const {
        std::vector<Span> blocked;
        if (Map* map = game_.map())
            for (auto& o : map->obstacles) {
                if (!o || !o->activeInHierarchy()) continue;
                for (auto* c : o->GetComponentsInChildren<engine::Collider>()) {
                    if (!c->enabled() || c->isTrigger()) continue;
                    engine::Bounds b = c->bounds();
                    if (b.max().z < at.z + from || b.min().z > at.z + to) continue;
                    blocked.push_back({b.min().x - 0.35f, b.max().x + 0.35f});
                    tall = tall || b.max().y > 1.4f;
                }
            }
        return blocked;
    }
    static float BestLane(const std::vector<Span>& blocked, float x0, float& bestGap) {
        float best = x0;
        bestGap = -1;
        for (float x = -2.6f; x <= 2.6f; x += 0.1f) {
            float gap = 10;
            for (auto& s : blocked)
                gap = (x > s.lo && x < s.hi) ? -1 : std::min(gap, std::min(std::fabs(x - s.lo), std::fabs(x - s.hi)));
            gap -= 0.05f * std::fabs(x - x0);  // rather near than far
            if (gap > bestGap) bestGap = gap, best = x;
        }
        return best;
    }
    template <typename Which>
    void TapApp(Which which) {
        if (!player_.appPos) return;
        for (engine::Transform* t : player_.appPos->children())
            if (auto* app = t->gameObject()->GetComponent<BtApp>();
                app && app->bAction && app->bAction->interactable() && which(*app)) {
                app->bAction->Press();
                return;
            }
    }
    Game& game_;
    Player& player_;
};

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

INSTANTIATE_TEST_SUITE_P(Maps, WinnableMapsTest, ::testing::Range(0, 10));

}  // namespace
