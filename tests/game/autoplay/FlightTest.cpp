// The bot's rows for the apps that carry the runner through the air match what the apps do in the
// real game: the predicted flight (height and distance over time) against the runner's own path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/AppRegistry.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/autoplay/Bot.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class FlightTest : public testing_support::BootedGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(FlightTest, PredictedAsFlown) {
    std::string name = GetParam();
    Boot();
    Menus::Of(*game)->menuHome->bPlay->Press();
    auto tpl = engine::Resources::Load<engine::Template>("Apps/" + name);
    ASSERT_TRUE(tpl);
    engine::GameObject* added = Orvane::AppTray::Of(player->context()).Add(*tpl, "option");
    ASSERT_TRUE(added);
    // On the first map's open road, well before its first block.
    while (player->character->transform()->position().z < 12) Frames(1);
    Autoplay::SceneReader reader;
    Autoplay::View v = reader.Read(app->scene());
    ASSERT_TRUE(v.playing);
    auto flight = Autoplay::Bot::Flight(v, *Autoplay::Know(name), 0);
    ASSERT_GT(flight.size(), 20u);

    BtApp* bt = player->appPos->GetChild(player->appPos->childCount() - 1)->gameObject()->GetComponent<BtApp>();
    ASSERT_TRUE(bt && bt->bAction);
    bt->bAction->Press();
    double tapped = engine::Time::time;
    float worstZ = 0, worstY = 0, highest = 0;
    for (const auto& p : flight) {
        while (engine::Time::time - tapped < p.t) Frames(1);
        engine::Vec3 at = player->character->transform()->position();
        worstZ = std::max(worstZ, std::fabs(at.z - p.z));
        worstY = std::max(worstY, std::fabs(at.y - p.y));
        highest = std::max(highest, at.y);
    }
    EXPECT_GT(highest, 1.0f) << name << " lifts the runner";
    EXPECT_LT(worstY, 0.3f) << name << ": the height is off";
    EXPECT_LT(worstZ, 1.5f) << name << ": the distance is off";
    EXPECT_EQ(game->state(), Game::States::Playing);
}

// Every app whose facts say it hops or flies.
std::vector<const char*> AirborneApps() {
    std::vector<const char*> names;
    for (const AppEntry& a : Apps())
        if (a.facts.use == AppUse::Hop || a.facts.use == AppUse::Fly) names.push_back(a.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Apps, FlightTest, ::testing::ValuesIn(AirborneApps()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
