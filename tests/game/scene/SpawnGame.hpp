// Runs the game binary as a test drives it from outside: offscreen video and no sound device,
// standard output dropped, standard error kept in a file; the exit code (128 + the signal when a
// signal ended it) and what it said.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

struct GameRun {
    int code = -1;
    std::string err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// `args` from the binary's path on; `env` adds variables ("NAME=value") over the inherited ones.
inline GameRun SpawnGame(std::vector<std::string> args, const std::filesystem::path& errFile,
                         std::vector<std::string> env = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    env.insert(env.begin(), {"SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null", "SDL_AUDIODRIVER=dummy"});
    const size_t own = env.size();
    for (char** e = environ; *e; ++e) {
        const std::string inherited(*e);
        bool overridden = false;
        for (size_t i = 0; i < own && !overridden; ++i)
            overridden = inherited.rfind(env[i].substr(0, env[i].find('=') + 1), 0) == 0;
        if (!overridden) env.push_back(inherited);
    }
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    GameRun out;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    out.err = ReadAll(errFile);
    return out;
}

}  // namespace testing_support
