// The level checker's players at the controls of the real game, each measured from the trace as
// the checker reads it: the spammer taps an app again the moment its cooldown ends, the human
// answers a call a reaction time late, the lane holder stays on its line, a forced door is taken;
// and a level reached in a session starts as it does alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/app/Trace.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/autoplay/Autoplayer.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

constexpr double kFrame = 1.0 / 60;

class FleetTest : public testing_support::BootedGame {
protected:
    void TraceTo() {
        tracePath = std::filesystem::path(::testing::TempDir()) /
                    ("rh-fleet-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                     std::to_string(::getpid()) + ".jsonl");
    }
    // The trace's events so far of one kind (and op, when given).
    std::vector<nlohmann::json> Events(const std::string& kind, const std::string& op = "") {
        engine::Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        for (std::string line; std::getline(in, line);) {
            auto e = nlohmann::json::parse(line);
            if (e["event"] == kind && (op.empty() || e.value("op", "") == op)) out.push_back(e);
        }
        return out;
    }
    void TearDown() override {
        if (!tracePath.empty()) std::filesystem::remove(tracePath);
        BootedGame::TearDown();
    }
    // Frames under the bot until `done` or the time is up.
    template <class Done>
    void PlayUntil(Autoplay::Autoplayer& bot, double seconds, Done done) {
        for (int f = 0; f < seconds * 60 && !done(); ++f) {
            bot.BeforeFrame();
            Frames(1);
        }
    }
    bool Playing() const { return game->state() == Game::States::Playing; }
    // Where the runner is, frame by frame, over the first seconds of a run.
    std::vector<engine::Vec3> FirstSeconds(Autoplay::Autoplayer& bot, double seconds) {
        std::vector<engine::Vec3> out;
        for (int f = 0; f < seconds * 60 && Playing(); ++f) {
            bot.BeforeFrame();
            Frames(1);
            out.push_back(player->character->transform()->position());
        }
        return out;
    }
};

Autoplay::Profile As(Autoplay::Mode mode) { return Autoplay::ProfileOf(mode); }

TEST_F(FleetTest, TheSpammerTapsAnAppAgainAsItsCooldownEnds) {
    TraceTo();
    Boot();
    AppTray::Of(player->context()).Add(*engine::Resources::Load<engine::Template>("Apps/BtJump"), "option");
    BtApp* jump = nullptr;
    for (engine::Transform* t : player->appPos->children())
        if (t->gameObject()->name == "BtJump") jump = t->gameObject()->GetComponent<BtApp>();
    ASSERT_TRUE(jump);
    Autoplay::Autoplayer bot(app->scene(), As(Autoplay::Mode::Spam));
    PlayUntil(bot, 1, [&] { return Playing(); });
    const float startX = player->character->transform()->position().x;
    PlayUntil(bot, 6, [&] { return !Playing(); });
    EXPECT_NEAR(player->character->transform()->position().x, startX, 1e-4) << "never steers";
    auto taps = Events("app", "tapped");
    ASSERT_GE(taps.size(), 3u);
    for (size_t i = 1; i < taps.size(); ++i) {
        double gap = taps[i]["time"].get<double>() - taps[i - 1]["time"].get<double>();
        EXPECT_GE(gap, jump->cooldown - 1e-3) << "tap " << i;
        EXPECT_LE(gap, jump->cooldown + 2 * kFrame) << "tap " << i;
    }
}

// The human's fail rate is counted over seeds: each seed must be a player of its own, not the
// same dice a few throws on.
TEST(HumanDice, NeighbouringSeedsShareNoThrows) {
    std::set<uint64_t> seen;
    size_t throws = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        uint64_t state = Autoplay::Autoplayer::DiceStart(seed);
        for (int i = 0; i < 500; ++i, ++throws) seen.insert(engine::SplitMix64(state));
    }
    EXPECT_EQ(seen.size(), throws);
}

// Hard levels open alike: the same seed's player must not meet that opening with the same throws
// on each of them, nor again on a retry.
TEST(HumanDice, RunsOfOtherLevelsOrAttemptsShareNoThrows) {
    std::set<uint64_t> seen;
    size_t throws = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed)
        for (int level = 1; level <= 3; ++level)
            for (int attempt = 0; attempt <= 1; ++attempt) {
                uint64_t state = Autoplay::Autoplayer::RunDiceStart(seed, level, attempt);
                for (int i = 0; i < 500; ++i, ++throws) seen.insert(engine::SplitMix64(state));
            }
    EXPECT_EQ(seen.size(), throws);
}

TEST_F(FleetTest, TheHumanAnswersACallAReactionTimeLate) {
    for (float reaction : {0.2f, 0.8f}) {
        SCOPED_TRACE(reaction);
        TraceTo();
        Boot();
        Autoplay::Profile human = As(Autoplay::Mode::Human);
        human.reaction = reaction;
        human.answerAfter = 0;
        Autoplay::Autoplayer bot(app->scene(), human);
        PlayUntil(bot, 2, [&] { return Playing(); });
        auto markerTpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
        auto* marker = app->scene().Instantiate(*markerTpl->root(), nullptr)->GetComponent<CallMarker>();
        marker->helper = engine::AssetRef<engine::Template>(std::string("Helpers/HHunter"));
        ASSERT_TRUE(marker->Ring());
        PlayUntil(bot, 3, [&] { return !IncomingCall::Showing(GameContext::Of(app->scene())); });
        auto rung = Events("helper", "call"), answered = Events("helper", "action");
        ASSERT_EQ(rung.size(), 1u);
        ASSERT_EQ(answered.size(), 1u);
        double late = answered[0]["time"].get<double>() - rung[0]["time"].get<double>();
        // Seen a reaction time late, plus the glance at the phone every tenth of a second.
        EXPECT_GE(late, reaction);
        EXPECT_LE(late, reaction + 0.1 + 2 * kFrame);
        TearDown();
    }
}

TEST_F(FleetTest, TheLaneHolderStaysOnItsLine) {
    Boot();
    Autoplay::Profile lane = As(Autoplay::Mode::Lanes);
    lane.lane = 1.5f;
    Autoplay::Autoplayer bot(app->scene(), lane);
    PlayUntil(bot, 1, [&] { return Playing(); });
    PlayUntil(bot, 2, [&] { return !Playing(); });
    ASSERT_TRUE(Playing());
    EXPECT_NEAR(player->character->transform()->position().x, 1.5f, 0.05f);
}

// Two doors side by side at 60 m, and an empty road to the finish.
const testing_support::RoadMap kDoorsMap = {.width = 6, .length = 240, .roadZ = 100, .finishZ = 200,
                           .gates = R"(
      {"template": "Course/GatePair", "name": "Gates0", "transform": {"p": [0, 0, 60]},
       "components": [{"type": "Gate", "app": "res:Apps/BtSpeed"}],
       "overrides": {"GateR": {"components": [{"type": "Gate", "app": "res:Apps/BtJump"}]}}})"};

TEST_F(FleetTest, AForcedDoorIsTheOneTaken) {
    for (const char* door : {"Gates0", "Gates0/GateR"}) {
        SCOPED_TRACE(door);
        Boot();
        auto map = MapFromText(kDoorsMap, "Doors");
        ASSERT_TRUE(map);
        HomeOn(map);
        Autoplay::Profile smart = As(Autoplay::Mode::Smart);
        smart.door = door;
        Autoplay::Autoplayer bot(app->scene(), smart);
        PlayUntil(bot, 8, [&] { return Playing() && player->character->transform()->position().z > 70; });
        std::vector<std::string> apps;
        for (engine::Transform* t : player->appPos->children())
            if (t->gameObject()->activeInHierarchy()) apps.push_back(t->gameObject()->name);
        EXPECT_EQ(apps, std::vector<std::string>{std::string(door) == "Gates0" ? "BtSpeed" : "BtJump"});
        TearDown();
    }
}

TEST_F(FleetTest, ALevelReachedInASessionStartsAsItDoesAlone) {
    Boot();
    Autoplay::Autoplayer bot(app->scene(), Autoplay::Mode::Smart);
    // The first level won, then the second started after it.
    PlayUntil(bot, 90, [&] { return game->dataManager()->GetLevel() == 2 && Playing(); });
    ASSERT_TRUE(Playing());
    auto inSession = FirstSeconds(bot, 6);
    TearDown();

    GameOptions second;
    second.level = 2;
    Boot("reward", second);
    Autoplay::Autoplayer alone(app->scene(), Autoplay::Mode::Smart);
    PlayUntil(alone, 3, [&] { return Playing(); });
    auto byItself = FirstSeconds(alone, 6);
    ASSERT_EQ(inSession.size(), byItself.size());
    for (size_t f = 0; f < inSession.size(); ++f) {
        ASSERT_NEAR(inSession[f].x, byItself[f].x, 1e-4) << "frame " << f;
        ASSERT_NEAR(inSession[f].y, byItself[f].y, 1e-4) << "frame " << f;
        ASSERT_NEAR(inSession[f].z, byItself[f].z, 1e-3) << "frame " << f;
    }
}

TEST(AutoplayFleet, ModesByName) {
    for (auto mode : {Autoplay::Mode::Smart, Autoplay::Mode::Straight, Autoplay::Mode::Human, Autoplay::Mode::Spam,
                      Autoplay::Mode::Lanes})
        EXPECT_EQ(Autoplay::ParseMode(Autoplay::ModeName(mode)), mode);
    EXPECT_FALSE(Autoplay::ParseMode("clever"));
}

}  // namespace
