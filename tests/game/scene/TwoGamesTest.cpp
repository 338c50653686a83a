// Two games in one process, each with its own clock, random stream, trace, store, input and
// materials: stepped frame by frame in turn, each plays exactly what it plays alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/app/EngineState.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// The bot's first three levels: the menus, gates handing out apps, a call, the finish runs.
constexpr int kFrames = 150 * 60;

class TwoGamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("rh-two-games-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // A headless bot session with that seed, its progress in a fresh folder (the same path for
    // the same seed, since log lines name it) and its trace in `trace`.
    std::unique_ptr<GameApp> Make(uint64_t seed, const fs::path& trace) {
        fs::path data = root / ("data-" + std::to_string(seed));
        fs::remove_all(data);
        engine::AppOptions o;
        o.headless = true;
        o.seconds = 100000;
        o.seed = seed;
        o.autoplay = "smart";
        o.dataDir = data.string();
        o.resources = RH_RESOURCES_DIR;
        o.trace = trace.string();
        auto game = std::make_unique<GameApp>(o, GameOptions{});
        EXPECT_TRUE(game->Boot());
        return game;
    }
    fs::path TracePath(const std::string& name) const { return root / (name + ".jsonl"); }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // "" when the two are the same text, else the first line where they differ.
    static std::string FirstDifference(const std::string& got, const std::string& want) {
        std::istringstream a(got), b(want);
        std::string la, lb;
        for (int line = 1;; ++line) {
            bool ha = bool(std::getline(a, la)), hb = bool(std::getline(b, lb));
            if (!ha && !hb) return "";
            if (ha != hb || la != lb)
                return "line " + std::to_string(line) + ":\n  side by side: " + (ha ? la : "(end)") +
                       "\n  alone:        " + (hb ? lb : "(end)");
        }
    }
    // The trace of the game with that seed played alone (its teardown included).
    std::string Alone(uint64_t seed) {
        fs::path trace = TracePath("alone-" + std::to_string(seed));
        auto game = Make(seed, trace);
        for (int f = 0; f < kFrames; ++f) game->app().RunFrame();
        game.reset();
        return Read(trace);
    }

    fs::path root;
};

TEST_F(TwoGamesTest, SideBySideEachPlaysAsAlone) {
    const std::string alone1 = Alone(1), alone2 = Alone(2);
    ASSERT_NE(alone1, alone2);  // different seeds play different sessions
    ASSERT_NE(alone1.find("\"event\":\"state\""), std::string::npos);

    auto one = Make(1, TracePath("side-1"));
    auto two = Make(2, TracePath("side-2"));
    for (int f = 0; f < kFrames; ++f) {
        one->app().RunFrame();
        two->app().RunFrame();
    }
    {
        // Between frames, a game's progress is read in its own state.
        engine::EngineState::Scope scope(one->app().state());
        EXPECT_GT(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 1);
    }
    one.reset();  // the first one goes while the second is current: each tears down in its own
    two.reset();
    EXPECT_EQ(FirstDifference(Read(TracePath("side-1")), alone1), "");
    EXPECT_EQ(FirstDifference(Read(TracePath("side-2")), alone2), "");
}

}  // namespace
