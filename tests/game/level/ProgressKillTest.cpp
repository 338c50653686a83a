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
#include "game/core/ResourcesManager.hpp"
#include "game/course/End.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// The player: opens the store on the data folder, plays, crosses to just before the finish line,
// runs a little and wins (the finish run itself is played elsewhere; here what counts is how often
// progress is written), then goes home for the next level. It reports each frame ('f') and each
// level reached ('w' and the level).
[[noreturn]] void PlayUntilKilled(GameApp& app, const fs::path& data, int report) {
    // One write, so that it never mixes with another report in the pipe.
    char hello[1 + sizeof(pid_t)] = {'p'};
    pid_t self = getpid();
    std::memcpy(hello + 1, &self, sizeof self);
    if (write(report, hello, sizeof hello) != sizeof hello) _exit(4);
    engine::KeyValueStore::OpenDefault(data);
    auto frame = [&] {
        app.app().RunFrame();
        if (write(report, "f", 1) != 1) _exit(4);
    };
    Game* game = app.scene().FindComponent<Game>();
    Player* player = app.scene().FindComponent<Player>();
    app.scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
    game->setState(Game::States::None);  // home again, on the map of the stored level
    game->setState(Game::States::Home);
    frame();
    for (int run = 0;; ++run) {
        if (game->state() == Game::States::Home && Menus::Of(*game)->menuHome && Menus::Of(*game)->menuHome->bPlay) {
            Menus::Of(*game)->menuHome->bPlay->Press();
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

// Boots the game once (a boot under the sanitizers takes longer than a dozen levels), with its
// store in memory so no connection crosses a fork; then for every byte on `commands` forks a
// player, and reports 'd' on `report` once that player is dead (the test kills it).
[[noreturn]] void Zygote(const fs::path& bootData, const fs::path& data, int commands, int report) {
    engine::Log::SetStderrEnabled(false);
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 1e6;
    o.dataDir = bootData.string();
    o.resources = RH_RESOURCES_DIR;
    o.seed = 7;
    GameOptions g;
    g.ads = "reward";
    GameApp app(o, g);
    if (!app.Boot()) _exit(3);
    app.app().RunFrame();
    engine::KeyValueStore::OpenDefault({});
    for (char c; read(commands, &c, 1) == 1;) {
        pid_t player = fork();
        if (player == 0) PlayUntilKilled(app, data, report);
        int status = 0;
        waitpid(player, &status, 0);
        if (write(report, "d", 1) != 1) _exit(4);
    }
    _exit(0);
}

// The bot's own play, from where the zygote left it: it reports each frame ('f') and each win
// ('w' and the stored level).
[[noreturn]] void PlayOnUntilKilled(GameApp& app, const fs::path& data, int report) {
    char hello[1 + sizeof(pid_t)] = {'p'};
    pid_t self = getpid();
    std::memcpy(hello + 1, &self, sizeof self);
    if (write(report, hello, sizeof hello) != sizeof hello) _exit(4);
    engine::KeyValueStore::OpenDefault(data);
    Game* game = app.scene().FindComponent<Game>();
    bool won = false;
    for (;;) {
        app.app().RunFrame();
        bool win = game->state() == Game::States::Win;
        if (win && !won) {
            int level = game->dataManager()->GetLevel();
            char msg[1 + sizeof level] = {'w'};
            std::memcpy(msg + 1, &level, sizeof level);
            if (write(report, msg, sizeof msg) != sizeof msg) _exit(4);
        }
        won = win;
        if (write(report, "f", 1) != 1) _exit(4);
    }
}

// Boots the game with the bot at the controls and lets it play the first level up to the finish
// line (its store in memory); then, for every byte on `commands`, forks a player that plays on
// from there on the data folder: the finish run, the win, the menus and the next level.
[[noreturn]] void BotZygote(const fs::path& bootData, const fs::path& data, int commands, int report) {
    engine::Log::SetStderrEnabled(false);
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 1e6;
    o.dataDir = bootData.string();
    o.resources = RH_RESOURCES_DIR;
    o.seed = 7;
    o.autoplay = "smart";
    GameOptions g;
    g.ads = "reward";
    GameApp app(o, g);
    if (!app.Boot()) _exit(3);
    engine::KeyValueStore::OpenDefault({});
    Game* game = app.scene().FindComponent<Game>();
    auto finishing = [&] {
        End* end = game->map() ? game->map()->gameObject()->GetComponentInChildren<End>(true) : nullptr;
        return game->state() == Game::States::Playing && end && end->counting();
    };
    for (int frame = 0; frame < 20000 && !finishing(); ++frame) app.app().RunFrame();
    if (!finishing()) _exit(5);
    // A scout plays the finish run out, so that the players start a moment before the win.
    int toWin[2];
    if (pipe(toWin) != 0) _exit(4);
    pid_t scout = fork();
    if (scout == 0) {
        int frames = 0;
        while (game->state() != Game::States::Win && frames < 20000) app.app().RunFrame(), ++frames;
        _exit(write(toWin[1], &frames, sizeof frames) == sizeof frames ? 0 : 4);
    }
    int frames = 0;
    if (read(toWin[0], &frames, sizeof frames) != sizeof frames) _exit(5);
    waitpid(scout, nullptr, 0);
    for (int frame = 0; frame < frames - 60; ++frame) app.app().RunFrame();
    for (char c; read(commands, &c, 1) == 1;) {
        pid_t player = fork();
        if (player == 0) PlayOnUntilKilled(app, data, report);
        int status = 0;
        waitpid(player, &status, 0);
        if (write(report, "d", 1) != 1) _exit(4);
    }
    _exit(0);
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

// One kill test: a zygote forks a game again and again, each is killed at a random frame (the
// moments drawn from `seed`, so a failure replays), and after each kill the store must be whole
// and hold at least the highest level a win reported.
struct KillRun {
    const char* name;  // of the data folder and the summary line
    unsigned seed;
    int kills;
    void (*zygote)(const fs::path& bootData, const fs::path& data, int commands, int report);
    const char* notStarted;  // what it means when a game does not report its start
};

// The wins the killed games reported, through `wins`.
void KillAtRandomMoments(const KillRun& run, int& wins) {
    fs::path data = fs::path(::testing::TempDir()) / (std::string("rh-") + run.name + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::mt19937 rng(run.seed);
    std::uniform_int_distribution<int> framesBeforeKill(0, 300);  // 0: while it opens the store
    int reached = 1;
    wins = 0;
    int commands[2], reports[2];
    ASSERT_EQ(pipe(commands), 0);
    ASSERT_EQ(pipe(reports), 0);
    pid_t zygote = fork();
    if (zygote == 0) {
        close(commands[1]);
        close(reports[0]);
        run.zygote(data.string() + "-boot", data, commands[0], reports[1]);
    }
    close(commands[0]);
    close(reports[1]);
    auto readInt = [&](auto& v) { return read(reports[0], &v, sizeof v) == sizeof v; };
    for (int k = 0; k < run.kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        ASSERT_EQ(write(commands[1], "g", 1), 1);
        char c = 0;
        pid_t pid = 0;
        ASSERT_TRUE(read(reports[0], &c, 1) == 1 && c == 'p' && readInt(pid)) << run.notStarted;
        int frames = framesBeforeKill(rng);
        for (int f = 0; f < frames && read(reports[0], &c, 1) == 1;) {
            if (c == 'f') ++f;
            int level = 0;
            if (c == 'w' && readInt(level)) {
                reached = std::max(reached, level);
                ++wins;
            }
        }
        kill(pid, SIGKILL);
        // What the player wrote before it died, up to the zygote's word that it is dead.
        while (read(reports[0], &c, 1) == 1 && c != 'd') {
            int level = 0;
            if (c == 'w' && readInt(level)) reached = std::max(reached, level);
        }

        if (!fs::exists(data / "progress.db")) {  // killed before it made the store
            EXPECT_EQ(reached, 1) << "a store with progress is gone";
            continue;
        }
        Stored s = Inspect(data / "progress.db");
        ASSERT_TRUE(s.intact) << s.problem;
        EXPECT_FALSE(fs::exists(data / "progress.db.corrupt-1")) << "a killed game's store was thrown away";
        EXPECT_GE(s.level, reached) << "the stored level went back";
        reached = std::max(reached, s.level);
    }
    std::printf("%s test: %d wins, stored level %d\n", run.name, wins, reached);
    close(commands[1]);  // the zygote ends
    waitpid(zygote, nullptr, 0);
    close(reports[0]);
    fs::remove_all(data);
    fs::remove_all(data.string() + "-boot");
}

}  // namespace

TEST(ProgressKill, AGameKilledAtRandomMomentsNeverLosesOrDamagesItsProgress) {
    const KillRun run{"kill", 20261223, 24, Zygote, "the game did not boot"};
    int wins = 0;
    KillAtRandomMoments(run, wins);
    if (HasFatalFailure()) return;
    EXPECT_GT(wins, run.kills) << "too few levels were won to test anything";
}

// The same with the bot playing: each player is killed at a random frame of the finish run, the
// win and its writes, the menus or the next level's start.
TEST(ProgressKill, TheBotKilledAtRandomMomentsOfItsPlayNeverLosesOrDamagesItsProgress) {
    const KillRun run{"bot-kill", 20270102, 12, BotZygote, "the bot did not reach the finish"};
    int wins = 0;
    KillAtRandomMoments(run, wins);
    if (HasFatalFailure()) return;
    EXPECT_GE(wins, run.kills / 3) << "too few levels were won to test anything";
}
