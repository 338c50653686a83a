// Files in the data folder: a link in the place of a file or folder the game writes is moved aside
// and never followed (its target keeps every byte), and an appended file stays within its bound.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/fs/DataFile.hpp"
#include "engine/log/Log.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder for each test, with "data" standing for the game's folder and "outside" holding
// one file that must survive untouched. The destructor's remove_all deletes links themselves, not
// what they point to.
struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "rh-fs-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        fs::create_directory(path / "data");
        fs::create_directory(path / "outside");
        std::ofstream(path / "outside" / "file") << "not the game's\n";
    }
    ~Scratch() { fs::remove_all(path); }
};

// A file that cannot be opened reads as an empty string. Links are followed, so this shows what a
// path leads to.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Write {
    const char* name;
    const char* linked;   // the path under data/ that is a link
    const char* to;       // what it points to, under outside/
    // Returns true when the operation behaved as the case expects, which for ReadIsAMiss means
    // that the read failed.
    std::function<bool(const fs::path& data)> Do;
};

const Write kWrites[] = {
    {"Open", "log", "file",
     [](const fs::path& d) { return bool(DataFile::Open(d / "log", O_WRONLY | O_CREAT | O_TRUNC)); }},
    {"Append", "lines", "file", [](const fs::path& d) { return DataFile::Append(d / "lines", "x\n", 1000); }},
    {"AppendRotating", "lines.1", "file",
     [](const fs::path& d) {
         // 990 bytes plus the 22 of the new line make 1012, over the bound of 1000, so the append
         // has to move "lines" onto "lines.1", where the link sits. Finding 990 bytes there
         // afterwards shows that the old contents arrived.
         std::ofstream(d / "lines") << std::string(990, 'o');
         return DataFile::Append(d / "lines", "a line past the bound\n", 1000) && Read(d / "lines.1").size() == 990;
     }},
    {"ReplaceEntry", "cache/entry", "file",
     [](const fs::path& d) {
         fs::create_directory(d / "cache");
         return DataFile::Replace(d / "cache" / "entry", "whole");
     }},
    {"ReplaceInFolder", "cache", "",
     [](const fs::path& d) { return DataFile::Replace(d / "cache" / "entry", "whole"); }},
    {"ReadIsAMiss", "cache/entry", "file",
     [](const fs::path& d) {
         // The link's target is readable, so following it would fill `bytes` with the outside
         // file's text.
         std::string bytes;
         return !DataFile::Read(d / "cache" / "entry", bytes, 1000) && bytes.empty();
     }},
    {"ReplaceOverItsTemporary", "cache/entry.tmp", "file",
     [](const fs::path& d) { return DataFile::Replace(d / "cache" / "entry", "whole"); }},
};

class LinkedPaths : public ::testing::TestWithParam<Write> {};

}  // namespace

// Puts a link where the operation will write or read, runs the operation, then checks the outside
// folder, the link's old place and the place it was moved to.
TEST_P(LinkedPaths, AreMovedAsideAndTheirTargetsKeepEveryByte) {
    const Write& w = GetParam();
    Scratch s;
    fs::path data = s.path / "data", link = data / w.linked, target = s.path / "outside" / w.to;
    std::string linked = w.linked;
    // The temporary's name ends in the process id, which a constant table cannot hold, so the
    // table's name is only a marker and the real path is built here.
    if (linked == "cache/entry.tmp") link = data / "cache" / ("entry.tmp" + std::to_string(getpid()));
    fs::create_directories(link.parent_path());
    fs::create_symlink(target, link);
    // Taken before the operation, so that a rewrite with identical bytes would still show.
    auto before = fs::last_write_time(s.path / "outside" / "file");
    // The count covers the whole process, and earlier cases have added to it, so only the
    // difference means anything.
    int warnings = Log::Count(LogLevel::Warning);
    Log::SetStderrEnabled(false);

    EXPECT_TRUE(w.Do(data));

    Log::SetStderrEnabled(true);
    EXPECT_EQ(Read(s.path / "outside" / "file"), "not the game's\n");
    EXPECT_EQ(fs::last_write_time(s.path / "outside" / "file"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(s.path / "outside"), fs::directory_iterator()), 1)
        << "something was written beside the target";
    EXPECT_FALSE(fs::is_symlink(link)) << "the link is still in the way";
    if (linked != "cache/entry.tmp") {  // a stale temporary of our own is just removed
        fs::path aside = link;
        // += extends the name without a separator: "log" becomes "log.link-1" in the same folder.
        aside += ".link-1";
        EXPECT_TRUE(fs::is_symlink(aside) && fs::read_symlink(aside) == target) << "the link was not kept aside";
        EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, 1);
    }
}

// The case names become part of the test names, so they must be unique and made of characters
// gtest accepts there.
INSTANTIATE_TEST_SUITE_P(DataFile, LinkedPaths, ::testing::ValuesIn(kWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// The 500 lines come to 4390 bytes against a bound of 256, so the file is rotated many times.
TEST(DataFileAppend, KeepsTheNewestLinesWithinTwiceTheBound) {
    Scratch s;
    fs::path file = s.path / "data" / "lines";
    std::string all;
    for (int i = 0; i < 500; ++i) {
        std::string line = "line " + std::to_string(i) + "\n";
        ASSERT_TRUE(DataFile::Append(file, line, 256));
        all += line;
        ASSERT_LE(fs::file_size(file), 256u);
    }
    fs::path previous = file;
    previous += ".1";
    // The rotated file holds the older lines, so it goes first.
    std::string kept = Read(previous) + Read(file);
    EXPECT_GT(kept.size(), 256u);
    // Compares with the tail of everything written: if 400 bytes were kept, they must be the last
    // 400 of the 4390. A lost, repeated or reordered line breaks the match.
    EXPECT_EQ(all.substr(all.size() - kept.size()), kept) << "the two files are not the newest lines in order";
    // Just "lines" and "lines.1": older generations are dropped, not numbered onwards.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.path / "data"), fs::directory_iterator()), 2);
}

// An ordinary blocking open of a pipe waits until the other end is opened, so a regression here
// shows up as a test that hangs, not as a failed expectation.
TEST(DataFile, APipeInThePlaceOfAFileIsNotWaitedFor) {
    Scratch s;
    fs::path pipe = s.path / "data" / "entry";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::string bytes;
    // Each returns at once: nobody is at the other end of the pipe.
    EXPECT_FALSE(DataFile::Read(pipe, bytes, 1000));
    EXPECT_FALSE(DataFile::Append(pipe, "a line\n", 1000));
}
