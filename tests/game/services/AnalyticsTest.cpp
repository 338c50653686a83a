// The analytics file: bounded however long the game runs, and a folder that refuses it is said
// once, not at every report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.hpp"
#include "game/services/Analytics.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

struct AnalyticsFolder : ::testing::Test {
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("rh-analytics-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Restores what a test may have switched off; gtest runs TearDown even after a failed
        // ASSERT, so later tests keep their log output.
        engine::Log::SetStderrEnabled(true);
        fs::remove_all(dir);
    }
    // Each round reports one start and one finish with levels counted from 1, so n = 500 makes
    // 1000 reports and ends on level 500.
    void Levels(Analytics& a, int n) {
        for (int i = 0; i < n; ++i) {
            a.OnGameStarted(i + 1);
            a.OnGameFinished(true, 12.5f);
        }
    }
    fs::path dir;
};

}  // namespace

TEST_F(AnalyticsFolder, ALongSessionKeepsTheNewestReportsInTwoBoundedFiles) {
    Analytics a;
    a.rotateAt = 4096;
    a.SetFile(dir / "analytics.jsonl");
    // At 4096 bytes a file this rotates about a dozen times, so the test covers repeated
    // replacement of the older file and not just the first rotation.
    Levels(a, 500);  // about 50 KB of reports
    EXPECT_LE(fs::file_size(dir / "analytics.jsonl"), 4096u);
    EXPECT_LE(fs::file_size(dir / "analytics.jsonl.1"), 4096u);
    std::ifstream in(dir / "analytics.jsonl");
    std::string last, line;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find("\"level\":500"), std::string::npos) << last;
    // Two entries in the folder mean that rotation leaves no third generation behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(AnalyticsFolder, AFolderThatRefusesTheFileIsSaidOnce) {
    // A plain file standing where the path needs a folder makes the open fail whatever the user's
    // permissions are.
    std::ofstream(dir / "not-a-folder") << "x";
    engine::Log::SetStderrEnabled(false);
    Analytics a;
    a.SetFile(dir / "not-a-folder" / "analytics.jsonl");
    // The count is taken after SetFile and compared as a difference, so only warnings raised by
    // the 40 reports that follow matter.
    int warnings = engine::Log::Count(engine::LogLevel::Warning);
    Levels(a, 20);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning) - warnings, 1);
}
