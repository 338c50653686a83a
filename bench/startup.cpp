// Start-up and memory of the whole game process, against the floor: a program that opens the
// same SDL window and OpenGL ES context as the game, clears, swaps once and quits. Runs are
// interleaved (floor, game, floor, game, ...) so a busy machine slows both alike; the figures are
// medians. The first frame is timed from the fork to the moment each process has swapped its first
// frame (the floor writes that moment, the game traces it as "shown", both on the monotonic clock);
// whole runs to exit, in wall and CPU time (user + system), are reported beside it. Each series
// plays a returning player: one data folder, made by an untimed first start.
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
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/PlatformSdl.hpp"
#include "engine/render/GlDevice.hpp"
#include "engine/render/ProgramCache.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 1170;
const std::string kSize = std::to_string(kWidth) + "x" + std::to_string(kHeight);

double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// What the game does before its first frame, and nothing else: the floor. It writes the moment
// its frame was shown into `shownFile`. With `programsDir`, it also readies the game's renderer
// (its programs from the binaries stored there, a pixel drawn in each state) before the swap: what
// any frame the game draws costs this driver at the least.
int Floor(const char* shownFile, const char* programsDir) {
    engine::PlatformSdl platform;
    engine::WindowOptions w;
    w.title = "Runaway Handset";
    w.width = kWidth;
    w.height = kHeight;
    if (!platform.Open(w)) return 1;
    std::unique_ptr<engine::GlDevice> device;
    if (programsDir) {
        engine::ProgramCache::directory = programsDir;
        device = engine::GlDevice::Create();
        if (!device) return 1;
    }
    glClearColor(0.6f, 0.8f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    platform.SwapBuffers();
    const double shown = MonotonicMs();
    device.reset();
    platform.Close();
    std::ofstream(shownFile) << std::fixed << shown << "\n";
    return 0;
}

struct Run {
    double startedMs = 0, wallMs = 0, cpuMs = 0, privateDirtyMb = 0;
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
    Run r;
    r.startedMs = MonotonicMs();
    pid_t pid = fork();
    if (pid == 0) {
        if (!videoDriver.empty()) setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (sample) {
        while (waitpid(pid, &status, WNOHANG) == 0) {
            r.privateDirtyMb = std::max(r.privateDirtyMb, PrivateDirtyMb(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        waitpid(pid, &status, 0);
    }
    r.wallMs = MonotonicMs() - r.startedMs;
    r.cpuMs = ChildCpuMs() - cpu0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string TempPath(const std::string& what) {
    static int n = 0;
    return (std::filesystem::temp_directory_path() /
            ("rh-bench-startup-" + std::to_string(getpid()) + "-" + what + "-" + std::to_string(n++)))
        .string();
}

std::vector<std::string> Game(const std::string& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> args = {RH_GAME_BINARY, "--resources", RH_RESOURCES_DIR, "--data-dir", dataDir, "--size", kSize};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The moment a process wrote into `file`: the floor's bare number, or the game's "shown" trace line.
double ShownMs(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    double shown = 0;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_number()) shown = j.get<double>();
        else if (j.is_object() && j.value("event", "") == "shown") shown = j.value("monotonicMs", 0.0);
    }
    std::filesystem::remove(file);
    return shown;
}

void Verdict(const char* what, double value, const char* unit, double goal, bool below) {
    bool met = below ? value < goal : value <= goal;
    std::printf("  %-44s %8.2f %-3s goal %s %.2f %s: %s\n", what, value, unit, below ? "<" : "<=", goal, unit,
                met ? "met" : "NOT met");
}

// The first frame in a window (of this video driver) against the floor, side by side.
void FirstFrame(const std::string& self, const std::string& driver, const std::string& data, int runs) {
    std::vector<double> floorShown, floorWall, floorCpu, gameShown, gameWall, gameCpu, driverShown;
    const std::string programs = (std::filesystem::path(data) / "shaders").string();
    for (int i = -1; i < runs; ++i) {  // run -1 makes the data folder and is not counted
        const std::string floorFile = TempPath("floor"), driverFile = TempPath("driver"), traceFile = TempPath("trace");
        Run f = Spawn({self, "--floor", floorFile}, driver, false);
        Run g = Spawn(Game(data, {"--frames", "1", "--trace", traceFile}), driver, false);
        Run d = Spawn({self, "--floor", driverFile, programs}, driver, false);
        const double fs = ShownMs(floorFile) - f.startedMs, gs = ShownMs(traceFile) - g.startedMs,
                     ds = ShownMs(driverFile) - d.startedMs;
        if (!f.ok || !g.ok || !d.ok || fs <= 0 || gs <= 0 || ds <= 0) {
            std::printf("  %s: a run failed (floor %s, game %s, renderer floor %s)\n", driver.c_str(), f.ok ? "ok" : "failed",
                        g.ok ? "ok" : "failed", d.ok ? "ok" : "failed");
            return;
        }
        if (i < 0) continue;
        floorShown.push_back(fs), floorWall.push_back(f.wallMs), floorCpu.push_back(f.cpuMs);
        gameShown.push_back(gs), gameWall.push_back(g.wallMs), gameCpu.push_back(g.cpuMs);
        driverShown.push_back(ds);
    }
    std::printf("%s window, %d runs each: first frame shown, floor %.1f ms, game %.1f ms; whole run to exit, floor %.1f ms "
                "wall / %.1f ms CPU, game %.1f ms wall / %.1f ms CPU\n",
                driver.c_str(), runs, Median(floorShown), Median(gameShown), Median(floorWall), Median(floorCpu),
                Median(gameWall), Median(gameCpu));
    Verdict("first frame shown / floor", Median(gameShown) / Median(floorShown), "x", 1.3, false);
    std::printf("  %-44s %8.2f x   (the floor with the game's renderer readied: %.1f ms)\n",
                "renderer floor / floor", Median(driverShown) / Median(floorShown), Median(driverShown));
    std::printf("  %-44s %8.2f x\n", "first frame shown / renderer floor", Median(gameShown) / Median(driverShown));
    std::printf("  %-44s %8.2f x   (the whole run to exit, for reference)\n", "whole run / floor (wall)",
                Median(gameWall) / Median(floorWall));
    std::printf("  %-44s %8.2f x\n", "whole run / floor (CPU)", Median(gameCpu) / Median(floorCpu));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && !std::strcmp(argv[1], "--floor")) return Floor(argv[2], argc > 3 ? argv[3] : nullptr);
    int runs = 15;
    if (argc > 2 && !std::strcmp(argv[1], "--runs")) runs = std::max(1, std::atoi(argv[2]));
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    std::vector<std::string> drivers = {"offscreen"};
    if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
    const std::string data = TempPath("data");  // one player's, throughout
    for (auto& d : drivers) FirstFrame(self, d, data, runs);

    std::vector<double> wall, cpu;
    for (int i = -1; i < runs; ++i) {
        Run h = Spawn(Game(data, {"--headless", "--frames", "1"}), "", false);
        if (h.ok && i >= 0) wall.push_back(h.wallMs), cpu.push_back(h.cpuMs);
    }
    std::printf("headless --frames 1, %d runs: %.1f ms wall, %.1f ms CPU\n", runs, Median(wall), Median(cpu));
    Verdict("headless start to exit (wall)", Median(wall), "ms", 40, true);
    Verdict("headless start to exit (CPU)", Median(cpu), "ms", 40, true);

    std::printf("memory, peak private dirty while running:\n");
    for (auto& d : drivers) {
        Run w = Spawn(Game(data, {"--frames", "120"}), d, true);
        Verdict((d + " window " + kSize + ", 120 frames").c_str(), w.privateDirtyMb, "MB", 40, true);
    }
    Run h = Spawn(Game(data, {"--headless", "--seconds", "600"}), "", true);
    Verdict("headless, 600 simulated seconds", h.privateDirtyMb, "MB", 12, false);
    std::filesystem::remove_all(data);
    return 0;
}
