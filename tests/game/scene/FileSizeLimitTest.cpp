// The game binary under a limit on the size of the files it writes (`ulimit -f`, a quota): a write
// past it fails as on a full disk, so the game plays on, keeps the progress already stored and
// says why, instead of being killed by the signal such a write raises.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.hpp"
#include "tests/game/scene/SpawnGame.hpp"

namespace fs = std::filesystem;

namespace {

// The game spawned with a soft limit of `bytes` on every file it writes (inherited at the spawn;
// this process gets its own limit back at once, before it writes anything).
testing_support::GameRun UnderLimit(rlim_t bytes, const fs::path& data, const fs::path& errFile) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    testing_support::GameRun run = testing_support::SpawnGame(
        {RH_BINARY_DIR "/game/runaway-handset", "--headless", "--autoplay", "--seconds", "3", "--seed", "3",
         "--data-dir", data.string(), "--resources", RH_RESOURCES_DIR},
        errFile);
    setrlimit(RLIMIT_FSIZE, &saved);
    return run;
}

struct Limit {
    const char* name;
    rlim_t bytes;
};

class FileSizeLimit : public ::testing::TestWithParam<Limit> {};

TEST_P(FileSizeLimit, TheGamePlaysOnAndKeepsTheStoredProgress) {
    const fs::path root = fs::path(::testing::TempDir()) / ("rh-fsize-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    {
        engine::KeyValueStore store;
        store.Open(root / "data" / "progress.db");
        store.SetInt("LEVEL1", 7);
        store.Close();
    }
    testing_support::GameRun run = UnderLimit(GetParam().bytes, root / "data", root / "err.txt");
    EXPECT_EQ(run.code, 0) << "the game did not play on (128 + 25 is the file-size signal)\n" << run.err;
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << "the refused write was not said\n" << run.err;

    engine::KeyValueStore after;
    after.Open(root / "data" / "progress.db");
    EXPECT_EQ(after.GetInt("LEVEL1", 0), 7);
    after.Close();
    fs::remove_all(root);
}

// Less than a page of the store; room for the store's shared-memory index but not for its log.
INSTANTIATE_TEST_SUITE_P(Game, FileSizeLimit,
                         ::testing::Values(Limit{"fourKiB", 4 * 1024}, Limit{"twentyKiB", 20 * 1024}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
