// What a frame costs the driver at a dense phone's size: the game plays itself (--autoplay) in a
// 1080x2340 window for a while, and the CPU time of each of its threads is read from
// /proc/<pid>/task/*/stat just before it quits. A software rasteriser (llvmpipe) draws on its own
// threads, so their time over the frames shown is the pixels' cost; the main thread's is the
// game's own code and the driver's vertex work. CPU times, not wall times: steady on a shared
// machine. Several builds given with --game run interleaved, so a before and an after are
// measured side by side in one run.
//
//   scripts/with-xvfb.sh build/bench/bench/bench_frame [--seconds S] [--runs N] [--size WxH]
//                                                     [--game BINARY]... [--driver x11|offscreen]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ThreadTime {
    std::string name;
    double cpuMs = 0;
};

// utime + stime of every thread of a live process, by thread id.
std::map<int, ThreadTime> ThreadTimes(pid_t pid) {
    std::map<int, ThreadTime> out;
    const double tick = 1000.0 / double(sysconf(_SC_CLK_TCK));
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream in(e.path() / "stat");
        std::string line;
        if (!std::getline(in, line)) continue;
        // pid (comm) state ... : comm may hold spaces, so fields count from the last ')'.
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::vector<std::string> f;
        for (std::string s; rest >> s;) f.push_back(s);
        if (f.size() < 13) continue;
        ThreadTime t;
        t.name = line.substr(open + 1, close - open - 1);
        t.cpuMs = (std::stod(f[11]) + std::stod(f[12])) * tick;  // fields 14 and 15 of stat
        out[std::stoi(e.path().filename().string())] = t;
    }
    return out;
}

struct Sample {
    double rasteriserMs = 0, mainMs = 0, otherMs = 0;
    double frames = 0;
    bool ok = false;
};

Sample RunOnce(const std::string& game, const std::string& size, double seconds, const std::string& driver) {
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("rh-bench-frame-" + std::to_string(getpid()) + "-data")).string();
    const std::string trace = data + ".jsonl";
    std::filesystem::create_directories(data);
    std::vector<std::string> args = {game, "--resources", RH_RESOURCES_DIR, "--data-dir", data, "--size", size,
                                     "--autoplay", "--seed", "1", "--seconds", std::to_string(seconds), "--stats",
                                     "--trace", trace};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (!driver.empty()) setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Threads are read until the process is gone; each keeps its last reading.
    std::map<int, ThreadTime> last;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        for (auto& [tid, t] : ThreadTimes(pid)) last[tid] = t;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Sample s;
    for (auto& [tid, t] : last) {
        if (tid == pid) s.mainMs += t.cpuMs;
        else if (t.name.rfind("llvmpipe", 0) == 0) s.rasteriserMs += t.cpuMs;
        else s.otherMs += t.cpuMs;
    }
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "stats") s.frames = j.value("frames", 0.0);
    }
    std::filesystem::remove_all(data);
    std::filesystem::remove(trace);
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && s.frames > 0;
    return s;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 20;
    int runs = 3;
    std::string size = "1080x2340", driver;
    std::vector<std::string> games;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--size")) size = argv[i + 1];
        else if (!std::strcmp(argv[i], "--game")) games.push_back(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--driver")) driver = argv[i + 1];
        else {
            std::fprintf(stderr, "bench_frame: unknown option '%s'\n", argv[i]);
            return 2;
        }
    }
    if (games.empty()) games.push_back(RH_GAME_BINARY);
    if (driver.empty()) {
        const char* d = std::getenv("DISPLAY");
        driver = d && *d ? "x11" : "offscreen";
    }
    std::vector<std::vector<Sample>> samples(games.size());
    for (int r = 0; r < runs; ++r)
        for (size_t g = 0; g < games.size(); ++g) samples[g].push_back(RunOnce(games[g], size, seconds, driver));

    std::printf("%s window %s, %g s of autoplay, %d runs each (medians; CPU ms per frame shown):\n", driver.c_str(),
                size.c_str(), seconds, runs);
    for (size_t g = 0; g < games.size(); ++g) {
        std::vector<double> rast, main, other, share, fps;
        for (const Sample& s : samples[g]) {
            if (!s.ok) continue;
            rast.push_back(s.rasteriserMs / s.frames);
            main.push_back(s.mainMs / s.frames);
            other.push_back(s.otherMs / s.frames);
            share.push_back(100 * s.rasteriserMs / std::max(1e-9, s.rasteriserMs + s.mainMs + s.otherMs));
            fps.push_back(s.frames / seconds);
        }
        if (rast.empty()) {
            std::printf("  %s: every run failed\n", games[g].c_str());
            continue;
        }
        std::printf("  %s\n    rasteriser %.2f ms, main thread %.2f ms, other threads %.2f ms a frame; "
                    "rasteriser share %.1f %%; %.1f frames a second\n",
                    games[g].c_str(), Median(rast), Median(main), Median(other), Median(share), Median(fps));
    }
    return 0;
}
