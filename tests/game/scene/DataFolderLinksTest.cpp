// The game binary with a link in the place of every file and folder it writes in its data folder:
// a run writes nothing outside (the link's target keeps every byte), keeps the link aside, says
// so, and writes its own file in its place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.hpp"
#include "tests/game/scene/SpawnGame.hpp"

namespace fs = std::filesystem;

namespace {

using testing_support::GameRun;
using testing_support::ReadAll;

// Every file under `dir` with its bytes and time: what a run must leave as it was.
std::map<fs::path, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& dir) {
    std::map<fs::path, std::pair<std::string, fs::file_time_type>> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) files[e.path()] = {ReadAll(e.path()), e.last_write_time()};
    return files;
}

GameRun Game(const fs::path& data, const fs::path& errFile, std::vector<std::string> args) {
    std::vector<std::string> all = {RH_BINARY_DIR "/game/runaway-handset", "--data-dir", data.string(),
                                    "--resources", RH_RESOURCES_DIR, "--seed", "3"};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::SpawnGame(all, errFile);
}

struct LinkedPath {
    const char* path;  // under the data folder
    bool toFolder;     // the link points to the outside folder itself, else to a file in it
    bool window;       // written only by a run in a window (the stored shader programs)
};

const LinkedPath kPaths[] = {
    {"progress.db", false, false},       {"progress.db-wal", false, false}, {"progress.db-shm", false, false},
    {"progress.db-journal", false, false}, {"analytics.jsonl", false, false}, {"analytics.jsonl.1", false, false},
    {"shaders", true, true},             {"shaders/lit.bin", false, true},
};

void PrintTo(const LinkedPath& p, std::ostream* os) { *os << p.path; }

class DataFolderLinks : public ::testing::TestWithParam<LinkedPath> {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("rh-links-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "outside");
        // A sound store with progress of its own, to show that not even a database is written.
        engine::KeyValueStore other;
        other.Open(root / "outside" / "target");
        other.SetInt("LEVEL1", 77);
        other.Close();
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

}  // namespace

TEST_P(DataFolderLinks, AreKeptAsideAndNothingOutsideIsWritten) {
    const LinkedPath& p = GetParam();
    fs::path data = root / "data", link = data / p.path;
    fs::path target = p.toFolder ? root / "outside" : root / "outside" / "target";
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
    if (std::string(p.path) == "analytics.jsonl.1")  // full: the run's first report moves it on
        std::ofstream(data / "analytics.jsonl") << std::string(1u << 20, ' ');
    auto before = Snapshot(root / "outside");

    GameRun run = p.window ? Game(data, root / "err.txt", {"--frames", "3"})
                       : Game(data, root / "err.txt", {"--headless", "--autoplay", "--seconds", "40"});

    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Snapshot(root / "outside"), before) << "a file outside the data folder was written";
    fs::path aside = link;
    aside += ".link-1";
    EXPECT_TRUE(fs::is_symlink(aside) && fs::read_symlink(aside) == target) << "the link was not kept aside";
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_NE(run.err.find("is a link"), std::string::npos) << "not reported:\n" << run.err;
    EXPECT_EQ(run.err.find("store: cannot"), std::string::npos) << "the store did not take its place:\n" << run.err;
    if (p.window) {
        int stored = 0;
        for (auto& e : fs::directory_iterator(data / "shaders")) stored += e.is_regular_file() && !fs::is_symlink(e);
        EXPECT_EQ(stored, 2) << "the programs were not stored in the data folder";
    } else {
        EXPECT_GT(fs::file_size(data / "analytics.jsonl"), 0u) << "the run made no reports to test";
    }
}

INSTANTIATE_TEST_SUITE_P(Game, DataFolderLinks, ::testing::ValuesIn(kPaths), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.path; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});
