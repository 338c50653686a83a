// The store under the conditions a player's machine throws at it: another program holding the
// lock, a read-only file, a full disk (at start and during play), a corrupt file and a file that is
// no database. Only the last two are moved aside; in every other case the progress already there
// is kept, a refused write lives on in memory, is reported once and is written once the file takes
// writes again. Each case runs in a child process, so it may change user or mount a small disk.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sched.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "StoreTestUtil.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSkip = 77;

// What a case found wrong, gathered in the child and handed to the parent.
struct Findings {
    std::string text;
    void Check(bool ok, const std::string& what) {
        if (!ok) text += what + "\n";
    }
};

// Runs `body` in a child process; its findings become failures here, exit 77 a skip.
void InChild(const std::function<int(Findings&)>& body) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Log::SetStderrEnabled(false);
        Findings f;
        int code = body(f);
        if (write(fds[1], f.text.data(), f.text.size()) < 0) code = 3;
        _exit(code ? code : (f.text.empty() ? 0 : 1));
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the case's process died: status " << status << "\n" << text;
    if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

// A store with the player's progress, closed so that all of it is in the file.
void WriteProgress(const fs::path& file) {
    KeyValueStore store;
    store.Open(file);
    store.SetInt("LEVEL1", 12);
    store.SetString("PSEUDO1", "Ann");
    store.Close();
}

int CountLines(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// One way the world refuses the store. `Apply` makes the condition (false: cannot be made here,
// the case is skipped with `why`); `Lift` takes it away again.
struct Condition {
    const char* name;
    bool atStart;           // present when the game starts, or arising during play
    bool badFile;           // the file is moved aside and a fresh store takes its place
    bool progressReadable;  // the stored progress can be read while the condition holds
    bool smallDisk;         // needs a disk of its own to fill
    std::function<bool(const fs::path& dir, std::string& why)> Apply;
    std::function<void(const fs::path& dir)> Lift;
};

// Holds the database's lock as another program would: the whole file (exclusive locking mode
// keeps it after the transaction), or, while the game has it open, the write lock.
sqlite3* gLocker = nullptr;
bool Lock(const fs::path& dir, const char* sql, std::string& why) {
    if (sqlite3_open((dir / "progress.db").c_str(), &gLocker) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(gLocker, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    why = ok ? "" : sqlite3_errmsg(gLocker);
    return ok;
}
bool HoldFileLock(const fs::path& dir, std::string& why) {
    return Lock(dir, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", why);
}
bool HoldWriteLock(const fs::path& dir, std::string& why) { return Lock(dir, "BEGIN IMMEDIATE", why); }
void ReleaseLock(const fs::path&) {
    sqlite3_close(gLocker);
    gLocker = nullptr;
}

// Read-only by permission; root ignores permissions, so as root the case runs as "nobody".
bool MakeReadOnly(const fs::path& dir, std::string& why) {
    if (geteuid() == 0) {
        for (auto& p : {dir.parent_path(), dir, dir / "progress.db"})
            if (chown(p.c_str(), 65534, 65534) != 0) return why = "cannot give the folder to nobody", false;
        if (setgid(65534) != 0 || setuid(65534) != 0) return why = "cannot become nobody", false;
    }
    if (chmod((dir / "progress.db").c_str(), 0444) == 0) return true;
    why = "cannot make the file read-only";
    return false;
}
void MakeWritable(const fs::path& dir) { chmod((dir / "progress.db").c_str(), 0644); }

// A small disk of its own in a private mount namespace (root only), filled to the last byte.
bool MountSmallDisk(const fs::path& dir, std::string& why) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0) {
        why = "a small disk needs root (mount namespaces)";
        return false;
    }
    return true;
}
bool FillDisk(const fs::path& dir, std::string& why) {
    std::ofstream fill(dir / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (fill.write(block.data(), block.size()) && fill.flush()) {
    }
    return true;
}
void EmptyDisk(const fs::path& dir) { fs::remove(dir / "filler"); }

const Condition kConditions[] = {
    {"locked by another program at start", true, false, false, false, HoldFileLock, ReleaseLock},
    {"locked by another program during play", false, false, true, false, HoldWriteLock, ReleaseLock},
    {"read-only file", true, false, true, false, MakeReadOnly, MakeWritable},
    {"full disk at start", true, false, true, true, FillDisk, EmptyDisk},
    {"disk full during play", false, false, true, true, FillDisk, EmptyDisk},
    {"corrupt file", true, true, false, false,
     [](const fs::path& dir, std::string&) {
         std::string bytes = storetest::ReadBytes(dir / "progress.db");
         for (size_t i = 100; i < bytes.size(); i += 3) bytes[i] = '\x5a';
         storetest::WriteBytes(dir / "progress.db", bytes);
         return true;
     },
     [](const fs::path&) {}},
    {"not a database", true, true, false, false,
     [](const fs::path& dir, std::string&) {
         storetest::WriteBytes(dir / "progress.db", "LEVEL1=12\n");
         return true;
     },
     [](const fs::path&) {}},
};

void PrintTo(const Condition& c, std::ostream* os) { *os << c.name; }

class StoreConditions : public ::testing::TestWithParam<Condition> {};

}  // namespace

TEST_P(StoreConditions, KeepTheProgressAndNeverStopTheGame) {
    const Condition& c = GetParam();
    KeyValueStore::busyTimeoutMs = 50;  // "a moment" for a lock, kept short for the test
    InChild([&](Findings& f) {
        storetest::TempDir temp;
        fs::path dir = temp / "data";
        fs::create_directory(dir);
        std::string why;
        if (c.smallDisk && !MountSmallDisk(dir, why)) {
            f.text = why;
            return kSkip;
        }
        fs::path file = dir / "progress.db";
        WriteProgress(file);
        std::vector<std::string> warnings;
        Log::AddSink([&](LogLevel level, std::string_view text) {
            if (level != LogLevel::Info) warnings.emplace_back(text);
        });

        KeyValueStore store;
        if (c.atStart && !c.Apply(dir, why)) return f.text = why, kSkip;
        store.Open(file);
        if (!c.atStart && !c.Apply(dir, why)) return f.text = why, kSkip;
        f.Check(fs::exists(dir / "progress.db.corrupt-1") == c.badFile,
                c.badFile ? "the bad file was not moved aside" : "a sound file was moved aside");
        if (c.progressReadable) f.Check(store.GetInt("LEVEL1", 1) == 12, "the stored level is not read");
        if (c.badFile) f.Check(!store.HasKey("LEVEL1"), "the fresh store is not empty");

        // Writes go on whatever the file does; reads see them at once.
        for (int level = 13; level <= 15; ++level) store.SetInt("LEVEL1", level);
        store.SetString(std::string(20000, 'k'), "big enough to need new pages");
        f.Check(store.GetInt("LEVEL1", 1) == 15, "a write that was refused is not read back");
        f.Check(CountLines(warnings, "store:") == 1,
                "expected one report, got " + std::to_string(warnings.size()) + (warnings.empty() ? "" : ": " + warnings[0]));

        c.Lift(dir);
        bool written = store.RetryPending();
        store.Close();
        KeyValueStore reopened;
        reopened.Open(file);
        if (c.atStart && !c.progressReadable && !c.badFile) {
            // Progress it never read is never written over.
            f.Check(!written, "a store that was never read was written over");
            f.Check(reopened.GetInt("LEVEL1", 1) == 12, "the locked store lost its level");
        } else {
            f.Check(written && store.PendingCount() == 0, "the kept values were not written once the file took them");
            f.Check(reopened.GetInt("LEVEL1", 1) == 15, "the level written later is not in the file");
        }
        f.Check(reopened.GetString("PSEUDO1", "?") == (c.badFile ? "?" : "Ann"), "the other progress changed");
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Store, StoreConditions, ::testing::ValuesIn(kConditions), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(KeyValueStoreOpen, AFolderTheFileSystemRefusesFallsBackToMemory) {
    storetest::TempDir dir;
    fs::create_directory(dir.path / "closed");
    chmod((dir.path / "closed").c_str(), 0);
    const fs::path cases[] = {dir.path / std::string(300, 'n') / "progress.db",  // a name too long
                              dir.path / "closed" / "data" / "progress.db"};     // no search permission
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string().substr(0, 80));
        InChild([&](Findings& f) {
            // Root searches any folder; as nobody the closed one stays closed.
            if (geteuid() == 0 && (chown(dir.path.c_str(), 65534, 65534) != 0 || setuid(65534) != 0))
                return f.text = "cannot become nobody", kSkip;
            KeyValueStore store;
            f.Check(!store.Open(file), "Open claimed a store at a refused path");
            f.Check(store.IsOpen() && store.File() == fs::path(KeyValueStore::InMemory), "not in memory");
            f.Check(store.SetInt("LEVEL1", 2) && store.GetInt("LEVEL1") == 2, "the memory store does not work");
            return 0;
        });
    }
}

namespace {

// What a won level writes: the level, the best score, the battery and a skin's flag.
void SaveLevel(KeyValueStore& store, int level) {
    store.SetInt("LEVEL1", level);
    store.SetInt("BESTSCORE1", level * 7);
    store.SetInt("BatteryLvl1", 1 + level % 5);
    store.SetInt("PHONESKIN" + std::to_string(level % 20) + "1", 1);
}

// Fills the small disk to the last byte, then frees about `spare` bytes of it.
void FillDiskBut(const fs::path& dir, size_t spare) {
    int fd = open((dir / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string block(4096, 'x');
    for (size_t size = block.size(); size > 0; size /= 2)
        while (write(fd, block.data(), size) == ssize_t(size)) {
        }
    close(fd);
    if (spare) fs::resize_file(dir / "filler", fs::file_size(dir / "filler") - spare);
}

}  // namespace

// A long session on a nearly full disk: every level reaches the file, none waits in memory.
TEST(KeyValueStoreSmallDisk, ALongSessionKeepsEveryLevel) {
    InChild([&](Findings& f) {
        storetest::TempDir temp;
        fs::path dir = temp / "data";
        fs::create_directory(dir);
        std::string why;
        if (!MountSmallDisk(dir, why)) return f.text = why, kSkip;
        fs::path file = dir / "progress.db";
        WriteProgress(file);
        FillDiskBut(dir, 48 * 1024);
        KeyValueStore store;
        f.Check(store.Open(file), "the store did not open");
        const int wins = 400;
        for (int level = 2; level <= wins + 1; ++level) SaveLevel(store, level);
        f.Check(store.PendingCount() == 0, std::to_string(store.PendingCount()) + " value(s) wait in memory");
        std::error_code ec;
        uintmax_t log = fs::file_size(dir / "progress.db-wal", ec);
        f.Check(!ec && log <= 64 * 1024, "the log grew to " + std::to_string(log) + " bytes");
        store.Close();
        KeyValueStore reopened;
        reopened.Open(file);
        f.Check(reopened.GetInt("LEVEL1") == wins + 1,
                "stored level " + std::to_string(reopened.GetInt("LEVEL1")) + " after " + std::to_string(wins) + " wins");
        return 0;
    });
}

// A log another program let grow fills the disk: the refused write makes room and goes in.
TEST(KeyValueStoreSmallDisk, AFullDiskIsAskedToMakeRoomBeforeAWriteWaitsInMemory) {
    InChild([&](Findings& f) {
        storetest::TempDir temp;
        fs::path dir = temp / "data";
        fs::create_directory(dir);
        std::string why;
        if (!MountSmallDisk(dir, why)) return f.text = why, kSkip;
        fs::path file = dir / "progress.db";
        WriteProgress(file);
        KeyValueStore store;
        store.Open(file);
        // An older copy of the game, with the log left to grow: one value rewritten many times.
        sqlite3* older = nullptr;
        sqlite3_open(file.c_str(), &older);
        auto note = [&](int i) {
            sqlite3_exec(older, ("INSERT OR REPLACE INTO entries VALUES('NOTE1', randomblob(3000) || " +
                                 std::to_string(i) + ")").c_str(),
                         nullptr, nullptr, nullptr);
        };
        note(0);  // the main file has the note's pages: folding the log in needs no room
        sqlite3_exec(older, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        for (int i = 1; i < 20; ++i) note(i);
        sqlite3_close(older);  // not the last connection: its log stays
        f.Check(fs::file_size(dir / "progress.db-wal") > 100 * 1024, "the older copy's log did not grow");
        FillDiskBut(dir, 0);
        f.Check(store.SetInt("LEVEL1", 13), "the write was refused though a checkpoint makes room");
        f.Check(store.PendingCount() == 0, "the write waits in memory");
        store.Close();
        KeyValueStore reopened;
        reopened.Open(file);
        f.Check(reopened.GetInt("LEVEL1") == 13, "the level is not in the file");
        return 0;
    });
}

namespace {

struct HeldLock {
    const char* name;
    bool atStart;
    bool (*Hold)(const fs::path& dir, std::string& why);
    bool lands;  // what the session wrote reaches the file once the lock is gone
};

const HeldLock kHeldLocks[] = {
    {"write lock at start", true, HoldWriteLock, true},
    {"write lock during play", false, HoldWriteLock, true},
    // Nothing could be read: the file is never written over, so it cannot be set back.
    {"whole file locked at start", true, HoldFileLock, false},
};

void PrintTo(const HeldLock& l, std::ostream* os) { *os << l.name; }

class HeldLocks : public ::testing::TestWithParam<HeldLock> {};

}  // namespace

// Another program holding the lock for the whole session costs no call of the game more than a
// few milliseconds of waiting (counted by the store, not timed), and what the session wrote lands
// once the lock is gone.
TEST_P(HeldLocks, NeverHoldUpAFrameAndTheProgressLandsLater) {
    const HeldLock& l = GetParam();
    InChild([&](Findings& f) {
        storetest::TempDir temp;
        fs::path dir = temp / "data";
        fs::create_directory(dir);
        fs::path file = dir / "progress.db";
        WriteProgress(file);
        std::string why;
        int64_t worst = 0;
        auto call = [&](auto&& body) {
            int64_t before = KeyValueStore::LockWaitMs();
            auto start = std::chrono::steady_clock::now();
            body();
            worst = std::max(worst, KeyValueStore::LockWaitMs() - before);
            auto wall = std::chrono::steady_clock::now() - start;
            f.Check(wall < std::chrono::milliseconds(500), "a call took " +
                                                               std::to_string(wall / std::chrono::milliseconds(1)) + " ms");
        };
        KeyValueStore store;
        if (l.atStart && !l.Hold(dir, why)) return f.text = why, kSkip;
        call([&] { store.Open(file); });
        if (!l.atStart && !l.Hold(dir, why)) return f.text = why, kSkip;
        for (int level = 13; level <= 40; ++level) {
            call([&] { store.SetInt("LEVEL1", level); });
            call([&] { store.GetInt("LEVEL1"); });
            call([&] { store.RetryIfDue(); });
        }
        call([&] { store.RetryPending(); });
        f.Check(worst <= KeyValueStore::frameWaitMs, "a call waited " + std::to_string(worst) + " ms for the lock");
        f.Check(store.GetInt("LEVEL1") == 40, "the session's level is not read back");
        ReleaseLock(dir);
        f.Check(store.RetryPending() == l.lands, l.lands ? "the progress was not written" : "the file was written over");
        store.Close();
        KeyValueStore reopened;
        reopened.Open(file);
        f.Check(reopened.GetInt("LEVEL1") == (l.lands ? 40 : 12),
                "stored level " + std::to_string(reopened.GetInt("LEVEL1")));
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Store, HeldLocks, ::testing::ValuesIn(kHeldLocks), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A folder in the place of the store, in a folder that cannot be changed: the report says why.
TEST(KeyValueStoreOpen, AFolderInPlaceThatCannotBeMovedIsReportedWithTheReason) {
    storetest::TempDir dir;
    fs::path data = dir / "data";
    fs::create_directories(data / "progress.db");
    InChild([&](Findings& f) {
        if (geteuid() == 0 && (chown(dir.path.c_str(), 65534, 65534) != 0 || chown(data.c_str(), 65534, 65534) != 0 ||
                               setgid(65534) != 0 || setuid(65534) != 0))
            return f.text = "cannot become nobody", kSkip;
        chmod(data.c_str(), 0555);
        std::vector<std::string> errors;
        Log::AddSink([&](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
        KeyValueStore store;
        f.Check(!store.Open(data / "progress.db"), "Open claimed a store in place of a folder");
        f.Check(errors.size() == 1, "expected one error, got " + std::to_string(errors.size()));
        if (!errors.empty()) {
            f.Check(errors[0].find("a folder is in its place") != std::string::npos &&
                        errors[0].find("Permission denied") != std::string::npos,
                    "the reason is missing: " + errors[0]);
        }
        f.Check(fs::is_directory(data / "progress.db"), "the folder was touched");
        return 0;
    });
    chmod(data.c_str(), 0755);
}
