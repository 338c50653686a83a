// The maps that hand out the attack apps and the crowd, played through by the simple pilot: each
// app comes from its gate, is tapped in front of the stretch it opens, and that stretch is cleared
// (its obstacles destroyed by that app) or passed, and the run is won.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/app/Trace.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"
#include "tests/game/level/Pilot.hpp"

using namespace Orvane;

namespace {

struct AttackMap {
    int map;
    std::vector<std::string> apps;  // handed out by gates, each tapped
    // Rows of two walls (…L and …R) of which at least one goes, and what destroys it ("runner":
    // the invincible runner).
    std::vector<std::pair<std::string, std::string>> rows;
    int followerKills = 0;
};

void PrintTo(const AttackMap& m, std::ostream* os) { *os << "Map" << m.map; }

class AttackMapsTest : public testing_support::BootedGame, public ::testing::WithParamInterface<AttackMap> {
protected:
    void TearDown() override {
        std::filesystem::remove(trace_);
        BootedGame::TearDown();
    }
    void PlayToTheEnd(int mapIndex) {
        Boot();
        trace_ = std::filesystem::path(::testing::TempDir()) / ("rh-attackmaps-" + std::to_string(::getpid()) + ".jsonl");
        ASSERT_TRUE(engine::Trace::Open(trace_.string()));
        engine::KeyValueStore::Default().SetInt("LEVEL1", mapIndex + 1);
        app->scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
        game->setState(Game::States::None);
        game->setState(Game::States::Home);
        Frames(1);
        ASSERT_EQ(game->map()->gameObject()->name, "Map" + std::to_string(mapIndex));
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        testing_support::Pilot pilot(*game, *player);
        const double start = engine::Time::time;
        while (game->state() == Game::States::Playing && engine::Time::time - start < 120) {
            pilot.Step();
            Frames(1);
        }
        engine::Trace::Close();
    }
    std::vector<nlohmann::json> Traced(const std::string& event) const {
        std::vector<nlohmann::json> out;
        std::ifstream in(trace_);
        std::string line;
        while (std::getline(in, line))
            if (auto j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded() && j.value("event", "") == event)
                out.push_back(j);
        return out;
    }
    std::filesystem::path trace_;
};

TEST_P(AttackMapsTest, EachAppComesFromItsGateAndOpensItsStretch) {
    const AttackMap& m = GetParam();
    PlayToTheEnd(m.map);
    EXPECT_EQ(game->state(), Game::States::Win) << "lost at z = " << player->character->transform()->position().z;

    std::set<std::string> handedOut, tapped;
    for (auto& j : Traced("app"))
        if (j.value("op", "") == "added" && j.value("by", "") == "gate") handedOut.insert(j.value("name", ""));
    for (auto& j : Traced("log"))
        if (j.value("text", "").rfind("App button clicked ", 0) == 0) tapped.insert(j.value("text", "").substr(19));
    std::map<std::string, std::string> destroyedBy;
    int followerKills = 0;
    for (auto& j : Traced("obstacle")) {
        destroyedBy[j.value("name", "")] = j.value("by", "");
        followerKills += j.value("by", "") == "CharaDiscord";
    }
    for (const std::string& a : m.apps) {
        EXPECT_TRUE(handedOut.count(a)) << a << " never handed out";
        EXPECT_TRUE(tapped.count(a)) << a << " never tapped";
    }
    for (auto& [row, by] : m.rows) {
        const bool gone = destroyedBy[row + "L"] == by || destroyedBy[row + "R"] == by;
        EXPECT_TRUE(gone) << row << ": no wall destroyed by " << by;
    }
    EXPECT_GE(followerKills, m.followerKills);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, AttackMapsTest,
    ::testing::Values(AttackMap{8, {"BtFire"}, {{"FireRow0", "BtFire"}, {"FireRow1", "BtFire"}, {"FireRow2", "BtFire"}}},
                      AttackMap{11, {"BtElec"}, {{"ElecRow0", "BtElec"}, {"ElecRow2", "BtElec"}}},
                      // The dashes pass their walls (too fast, or over them), the ghost passes
                      // solid ones: the road is closed across, so a won run went through.
                      AttackMap{13, {"BtShootingStar"}, {}},
                      AttackMap{20, {"BtMusic"}, {}},
                      AttackMap{16, {"BtSnap"}, {}},
                      AttackMap{17, {"BtPhoto"}, {}},
                      AttackMap{19, {"BtTime"}, {}},
                      AttackMap{22, {"BtDiscord"}, {}, 6}));

}  // namespace
