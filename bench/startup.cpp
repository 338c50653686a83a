// Start-up and memory of the whole game process, against the floor: a program that opens the
// same SDL window and OpenGL ES context as the game, clears, swaps once and quits. Runs are
// interleaved (floor, game, floor, game, ...) so a busy machine slows both alike; the figures are
// medians of wall time and of CPU time (user + system, steadier on a shared machine).
//
//   build/bench/bench/bench_startup [--runs N]                  offscreen (and in the X window
//   scripts/with-xvfb.sh build/bench/bench/bench_startup          when a display is set)
//
// Goals: the game's first frame within 1.3 times the floor; `--headless --frames 1` under 40 ms;
// private dirty memory under 40 MB in a 540x1170 window; headless no more than 12 MB.
#include <GLES3/gl3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PlatformSdl.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 1170;
const std::string kSize = std::to_string(kWidth) + "x" + std::to_string(kHeight);

// What the game does before its first frame, and nothing else: the floor.
int Floor() {
    engine::PlatformSdl platform;
    engine::WindowOptions w;
    w.title = "Runaway Handset";
    w.width = kWidth;
    w.height = kHeight;
    if (!platform.Open(w)) return 1;
    glClearColor(0.6f, 0.8f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform.SwapBuffers();
    platform.Close();
    return 0;
}

struct Run {
    double wallMs = 0, cpuMs = 0, privateDirtyMb = 0;
    bool ok = false;
};

double ChildCpuMs() {
    rusage r{};
    getrusage(RUSAGE_CHILDREN, &r);
    return (r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
}

// Private_Dirty of a live process in MB, from its smaps_rollup; 0 once it is gone.
double PrivateDirtyMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    double kb = 0;
    while (in >> key) {
        if (key == "Private_Dirty:") {
            in >> kb;
            return kb / 1024;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

// Runs argv to its end with SDL's video driver set (empty: as inherited); with `sample`, polls
// its private dirty memory and keeps the peak.
Run Spawn(std::vector<std::string> args, const std::string& videoDriver, bool sample) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpu0 = ChildCpuMs();
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (!videoDriver.empty()) setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    Run r;
    int status = 0;
    if (sample) {
        while (waitpid(pid, &status, WNOHANG) == 0) {
            r.privateDirtyMb = std::max(r.privateDirtyMb, PrivateDirtyMb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    r.cpuMs = ChildCpuMs() - cpu0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<std::string> Game(std::vector<std::string> extra) {
    static int n = 0;
    auto data = std::filesystem::temp_directory_path() / ("rh-bench-startup-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::vector<std::string> args = {RH_GAME_BINARY, "--resources", RH_RESOURCES_DIR, "--data-dir", data.string(),
                                     "--size", kSize};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void Verdict(const char* what, double value, const char* unit, double goal, bool below) {
    bool met = below ? value < goal : value <= goal;
    std::printf("  %-44s %8.2f %-3s goal %s %.2f %s: %s\n", what, value, unit, below ? "<" : "<=", goal, unit,
                met ? "met" : "NOT met");
}

// The first frame in a window (of this video driver) against the floor, side by side.
void FirstFrame(const std::string& self, const std::string& driver, int runs) {
    std::vector<double> floorWall, floorCpu, gameWall, gameCpu;
    for (int i = 0; i < runs; ++i) {
        Run f = Spawn({self, "--floor"}, driver, false);
        Run g = Spawn(Game({"--frames", "1"}), driver, false);
        if (!f.ok || !g.ok) {
            std::printf("  %s: a run failed (floor %s, game %s)\n", driver.c_str(), f.ok ? "ok" : "failed", g.ok ? "ok" : "failed");
            return;
        }
        floorWall.push_back(f.wallMs), floorCpu.push_back(f.cpuMs);
        gameWall.push_back(g.wallMs), gameCpu.push_back(g.cpuMs);
    }
    std::printf("%s window, %d runs each: floor %.1f ms wall / %.1f ms CPU, game's first frame %.1f ms wall / %.1f ms CPU\n",
                driver.c_str(), runs, Median(floorWall), Median(floorCpu), Median(gameWall), Median(gameCpu));
    Verdict("first frame / floor (wall)", Median(gameWall) / Median(floorWall), "x", 1.3, false);
    Verdict("first frame / floor (CPU)", Median(gameCpu) / Median(floorCpu), "x", 1.3, false);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && !std::strcmp(argv[1], "--floor")) return Floor();
    int runs = 15;
    if (argc > 2 && !std::strcmp(argv[1], "--runs")) runs = std::max(1, std::atoi(argv[2]));
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<std::string> drivers = {"offscreen"};
    if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
    for (auto& d : drivers) FirstFrame(self, d, runs);

    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        Run h = Spawn(Game({"--headless", "--frames", "1"}), "", false);
        if (h.ok) wall.push_back(h.wallMs), cpu.push_back(h.cpuMs);
    }
    std::printf("headless --frames 1, %d runs: %.1f ms wall, %.1f ms CPU\n", runs, Median(wall), Median(cpu));
    Verdict("headless start to exit (wall)", Median(wall), "ms", 40, true);
    Verdict("headless start to exit (CPU)", Median(cpu), "ms", 40, true);

    std::printf("memory, peak private dirty while running:\n");
    for (auto& d : drivers) {
        Run w = Spawn(Game({"--frames", "120"}), d, true);
        Verdict((d + " window " + kSize + ", 120 frames").c_str(), w.privateDirtyMb, "MB", 40, true);
    }
    Run h = Spawn(Game({"--headless", "--seconds", "600"}), "", true);
    Verdict("headless, 600 simulated seconds", h.privateDirtyMb, "MB", 12, false);
    return 0;
}
