// Kills a game playing level after level, at random moments, again and again on one data folder:
// after every kill the store opens as it is, passes SQLite's integrity check, and its level never
// goes back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <cstring>
#include <random>
#include <string>

#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/Map.hpp"
#include "game/course/End.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// The player: plays, crosses to just before the finish line, runs a little and wins (the finish
// run itself is played elsewhere; here what counts is how often progress is written), then goes
// home for the next level. It reports each frame ('f') and each level reached ('w' and the level).
[[noreturn]] void PlayUntilKilled(const fs::path& data, int report) {
    engine::Log::SetStderrEnabled(false);
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 1e6;
    o.dataDir = data.string();
    o.resources = RH_RESOURCES_DIR;
    o.seed = 7;
    GameOptions g;
    g.ads = "reward";
    GameApp app(o, g);
    if (!app.Boot()) _exit(3);
    auto frame = [&] {
        app.app().RunFrame();
        if (write(report, "f", 1) != 1) _exit(4);
    };
    frame();
    Game* game = app.scene().FindComponent<Game>();
    Player* player = app.scene().FindComponent<Player>();
    for (int run = 0;; ++run) {
        if (game->state() == Game::States::Home && game->menuHome && game->menuHome->bPlay) {
            game->menuHome->bPlay->Press();
            frame();
            End* end = game->map() ? game->map()->gameObject()->GetComponentInChildren<End>(true) : nullptr;
            if (end && player->character) {
                engine::Vec3 p = player->character->transform()->position();
                player->character->transform()->setPosition({0, p.y, end->transform()->position().z - 8});
            }
        }
        for (int i = 0; i < 10 + run % 7 * 5; ++i) frame();
        game->Win();
        if (game->state() == Game::States::Win) {
            int level = game->dataManager()->GetLevel();
            char msg[1 + sizeof level] = {'w'};
            std::memcpy(msg + 1, &level, sizeof level);
            if (write(report, msg, sizeof msg) != sizeof msg) _exit(4);
        }
        frame();
        game->setState(Game::States::Home);
        frame();
    }
}

struct Stored {
    bool intact = false;
    int level = 0;
    std::string problem;
};

Stored Inspect(const fs::path& file) {
    Stored s;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.problem = sqlite3_errmsg(h);
        sqlite3_close(h);
        return s;
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        s.problem = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    sqlite3_finalize(q);
    s.intact = s.problem == "ok";
    sqlite3_close(h);
    engine::KeyValueStore store;
    store.Open(file);
    s.level = store.GetInt("LEVEL1", 1);
    return s;
}

}  // namespace

TEST(ProgressKill, AGameKilledAtRandomMomentsNeverLosesOrDamagesItsProgress) {
    fs::path data = fs::path(::testing::TempDir()) / ("rh-kill-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::mt19937 rng(20261223);  // fixed: a failure replays with the same kill moments
    std::uniform_int_distribution<int> framesBeforeKill(1, 300);
    int reached = 1, wins = 0;
    const int kills = 24;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            PlayUntilKilled(data, fds[1]);
        }
        close(fds[1]);
        int frames = framesBeforeKill(rng);
        char c = 0;
        for (int f = 0; f < frames && read(fds[0], &c, 1) == 1;) {
            if (c == 'f') ++f;
            int level = 0;
            if (c == 'w' && read(fds[0], &level, sizeof level) == sizeof level) {
                reached = std::max(reached, level);
                ++wins;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself, status " << status;

        Stored s = Inspect(data / "progress.db");
        ASSERT_TRUE(s.intact) << s.problem;
        EXPECT_FALSE(fs::exists(data / "progress.db.corrupt-1")) << "a killed game's store was thrown away";
        EXPECT_GE(s.level, reached) << "the stored level went back";
        reached = std::max(reached, s.level);
    }
    EXPECT_GT(wins, kills) << "too few levels were won to test anything";
    fs::remove_all(data);
}
