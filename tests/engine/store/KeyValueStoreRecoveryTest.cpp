/*
 * Hands a key-value store files it cannot use, and checks that opening still succeeds with an
 * empty store while the old content survives under a numbered ".corrupt-N" name beside it. A test
 * first puts its file in a scratch folder, then sets a trap for warnings, and then opens the
 * store, so warnings logged during preparation do not count. The remaining checks cover the
 * neighbouring rules: an empty file is not damage, earlier copies keep their numbers, and a
 * write-ahead log travels with its main file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoreTestUtil.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace engine;
namespace fs = std::filesystem;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;

namespace {

// Collects the warnings written while it lives, with stderr kept quiet.
class WarningTrap {
public:
    // The sink captures this, so the trap has to stay at one address until its destructor
    // unregisters it.
    WarningTrap() {
        Log::SetStderrEnabled(false);
        id = Log::AddSink([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning) lines.emplace_back(text);
        });
    }
    // Unregisters first, because a sink left behind would append to a destroyed vector. Stderr is
    // then switched on whatever its state was before.
    ~WarningTrap() {
        Log::RemoveSink(id);
        Log::SetStderrEnabled(true);
    }
    std::vector<std::string> lines;

private:
    int id;
};

// A real store with enough entries to span many pages, closed so that all of it is in the file.
void WriteRealStore(const fs::path& file) {
    // A failed ASSERT here returns from this helper alone; the fixture that called it carries on.
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("LEVEL1", 12));
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(store.SetString("entry" + std::to_string(i), std::string(200, 'v')));
    store.Close();
    // The values alone take 400 * 200 = 80000 bytes, above the 65536 asked for, so half the file
    // still spans several pages.
    ASSERT_GT(fs::file_size(file), 16 * 4096u);
}

// A fixed seed makes the bytes repeatable: a test can call this again with the same size to get
// the expected content. Each step wraps as unsigned arithmetic and yields bits 16 to 23; the first
// byte is 0xDC.
std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned x = 12345;
    for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return bytes;
}

struct Fixture {
    const char* name;
    std::function<void(const fs::path&)> make;
};

const Fixture kFixtures[] = {
    {"garbage bytes", [](const fs::path& f) { WriteBytes(f, Garbage(10000)); }},
    {"text file", [](const fs::path& f) { WriteBytes(f, "LEVEL1=12\nBESTSCORE1=300\n"); }},
    {"truncated database",
     [](const fs::path& f) {
         WriteRealStore(f);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"database with scribbled pages",
     [](const fs::path& f) {
         // The first page (header and schema) stays intact, so only a page-by-page check notices.
         WriteRealStore(f);
         std::string bytes = ReadBytes(f);
         // Overwrites bytes 4096, 4103, 4110 and so on, leaving the file's size unchanged.
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\x5a';
         WriteBytes(f, bytes);
     }},
};

}  // namespace

TEST(KeyValueStoreRecovery, ABadFileIsKeptAsideReportedOnceAndReplaced) {
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        TempDir dir;
        fs::path file = dir / "progress.db";
        fixture.make(file);
        // Read before Open, which puts a new store at this path.
        const std::string original = ReadBytes(file);
        const fs::path aside = dir / "progress.db.corrupt-1";

        WarningTrap trap;
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        // Has to be an ASSERT, since the next check indexes the first line.
        ASSERT_EQ(trap.lines.size(), 1u);
        EXPECT_NE(trap.lines[0].find(aside.string()), std::string::npos) << trap.lines[0];
        EXPECT_TRUE(ReadBytes(aside) == original);  // not EXPECT_EQ: no dump of binary files

        // Three of the fixtures mention LEVEL1, so its absence shows that nothing was carried over
        // from the bad file.
        EXPECT_FALSE(store.HasKey("LEVEL1"));
        ASSERT_TRUE(store.SetInt("LEVEL1", 1));
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("LEVEL1"), 1);
        EXPECT_EQ(trap.lines.size(), 1u);  // the fresh store is healthy
    }
}

TEST(KeyValueStoreRecovery, APathThatCannotBeOpenedIsMovedAside) {
    TempDir dir;
    fs::path file = dir / "progress.db";
    // A folder sits where the file should be, and a file inside it shows whether the whole folder
    // is kept.
    fs::create_directory(file);
    WriteBytes(file / "inside.txt", "kept");
    int warnings = Log::Count(LogLevel::Warning);
    WarningTrap trap;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings + 1);
    EXPECT_EQ(ReadBytes(dir / "progress.db.corrupt-1" / "inside.txt"), "kept");
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(store.SetInt("LEVEL1", 2));
}

TEST(KeyValueStoreRecovery, AnEmptyFileIsAFreshStoreNotACorruptOne) {
    TempDir dir;
    fs::path file = dir / "progress.db";
    WriteBytes(file, "");
    WarningTrap trap;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(trap.lines.empty());
    EXPECT_FALSE(fs::exists(dir / "progress.db.corrupt-1"));
    EXPECT_TRUE(store.SetInt("LEVEL1", 2));
}

// A number is free only if neither the copy nor its log exists. Here 1 is taken by a file and 2 by
// a log alone, so the two bad files go to 3 and 4.
TEST(KeyValueStoreRecovery, CopiesKeptAsideAreNeverOverwritten) {
    TempDir dir;
    fs::path file = dir / "progress.db";
    WriteBytes(dir / "progress.db.corrupt-1", "first");
    WriteBytes(dir / "progress.db.corrupt-2-wal", "log of the second");  // a leftover companion takes its number

    WarningTrap trap;
    WriteBytes(file, Garbage(5000));
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.Close();
    WriteBytes(file, "garbage again");
    ASSERT_TRUE(store.Open(file));

    EXPECT_EQ(trap.lines.size(), 2u);
    EXPECT_EQ(ReadBytes(dir / "progress.db.corrupt-1"), "first");
    EXPECT_EQ(ReadBytes(dir / "progress.db.corrupt-2-wal"), "log of the second");
    EXPECT_FALSE(fs::exists(dir / "progress.db.corrupt-2"));
    EXPECT_TRUE(ReadBytes(dir / "progress.db.corrupt-3") == Garbage(5000));
    EXPECT_EQ(ReadBytes(dir / "progress.db.corrupt-4"), "garbage again");
}

TEST(KeyValueStoreRecovery, TheWriteAheadLogIsKeptWithTheBadFile) {
    // The log holds the latest writes: it belongs with the copy kept aside, not the fresh store.
    TempDir dir;
    fs::path file = dir / "progress.db";
    fs::path wal = dir / "progress.db-wal";
    std::string mainBytes, logBytes;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(store.SetString("entry" + std::to_string(i), std::string(200, 'v')));
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.SetInt("LEVEL1", 12));  // only in the log until the store closes
        // Both files are captured while the store is open, before closing it can fold the log into
        // the main file.
        mainBytes = ReadBytes(file);
        logBytes = ReadBytes(wal);
    }
    ASSERT_FALSE(logBytes.empty());
    // Puts the pair back as if the writer had stopped abruptly, with the main file cut in half and
    // its log whole.
    WriteBytes(file, mainBytes.substr(0, mainBytes.size() / 2));
    WriteBytes(wal, logBytes);

    WarningTrap trap;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(trap.lines.size(), 1u);
    // LEVEL1 was in the log, so it would reappear if the fresh store replayed that log.
    EXPECT_FALSE(store.HasKey("LEVEL1"));
    EXPECT_TRUE(ReadBytes(dir / "progress.db.corrupt-1") == mainBytes.substr(0, mainBytes.size() / 2));
    EXPECT_TRUE(ReadBytes(dir / "progress.db.corrupt-1-wal") == logBytes);
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.HasKey("entry0"));
    EXPECT_EQ(trap.lines.size(), 1u);
}
