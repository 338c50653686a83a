// An X display for window tests: the one in DISPLAY, or a private Xvfb server started for the test
// (Xvfb picks a free display number and reports it when it is ready).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace testsupport {

class XDisplay {
public:
    // Empty when no display could be had; `why` then says why.
    bool Start(std::string& why) {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing) return true;
        int fds[2];
        if (pipe(fds) != 0) {
            why = "no pipe";
            return false;
        }
        std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                              "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = 0;
            why = "Xvfb is not installed";
            return false;
        }
        // Blocks until the server is ready to take clients (or dies and closes the pipe).
        std::string number;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        if (number.empty()) {
            why = "Xvfb did not start";
            Stop();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
        unsetenv("DISPLAY");
    }
    ~XDisplay() { Stop(); }

private:
    pid_t pid_ = 0;
};

}  // namespace testsupport
