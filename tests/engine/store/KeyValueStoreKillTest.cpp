#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "StoreTestUtil.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace engine;

namespace {

// Write number i of the writer: each kind of value in turn, under its own key.
bool WriteEntry(KeyValueStore& store, int i) {
    std::string key = "entry" + std::to_string(i);
    switch (i % 3) {
        case 0: return store.SetInt(key, i);
        case 1: return store.SetFloat(key, i * 0.5f);
        default: return store.SetString(key, "value " + std::to_string(i));
    }
}

bool HasEntry(const KeyValueStore& store, int i) {
    std::string key = "entry" + std::to_string(i);
    switch (i % 3) {
        case 0: return store.GetInt(key, -1) == i;
        case 1: return store.GetFloat(key, -1.0f) == i * 0.5f;
        default: return store.GetString(key) == "value " + std::to_string(i);
    }
}

// The child: writes from `first` on, forever, and sends the number of every write that returned.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int first, int reportFd) {
    KeyValueStore store;
    if (!store.Open(file)) _exit(2);
    for (int i = first;; ++i) {
        if (!WriteEntry(store, i)) _exit(3);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

bool ReadReport(int fd, int& value) {
    char* p = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, p + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// Runs a writer from `first`, kills it with SIGKILL once `reports` writes have returned, and gives
// the last write it reported (reports already in the pipe when it died count too).
int KillWriterMidRun(const std::filesystem::path& file, int first, int reports) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        RunWriter(file, first, fds[1]);
    }
    close(fds[1]);
    int last = first - 1, value = 0;
    for (int n = 0; n < reports && ReadReport(fds[0], value); ++n) last = value;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (ReadReport(fds[0], value)) last = value;
    close(fds[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended by itself, status "
                                                                     << status;
    return last;
}

}  // namespace

TEST(KeyValueStoreDurability, AKilledWriterLosesNoWriteThatReturned) {
    storetest::TempDir dir;
    std::filesystem::path file = dir / "progress.db";
    int warnings = Log::Count(LogLevel::Warning);
    int next = 0;
    // Several rounds, so the store recovered from one killed writer is written on and killed again.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        int last = KillWriterMidRun(file, next, 150);
        ASSERT_GE(last, next + 149);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        for (int i = 0; i <= last; ++i) ASSERT_TRUE(HasEntry(store, i)) << "write " << i << " was lost";
        next = last + 1;
    }
    // A killed writer leaves a store to pick up, never one to throw away.
    EXPECT_EQ(Log::Count(LogLevel::Warning), warnings);
}
