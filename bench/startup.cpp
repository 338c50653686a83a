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
// A first launch is measured too: each process with an empty driver shader cache of its own
// (MESA_SHADER_CACHE_DIR) and a fresh data folder. `--session [S]` plays a whole session instead
// (600 s of the bot in a 540x1170 window) and reports its peak memory and its growth level by level.
//
// Goals: a returning player's first frame within 1.3 times the floor in the X window and 1.5
// offscreen, a first launch's within 2.5; `--headless --frames 1` under 40 ms; private dirty memory
// under 40 MB in a 540x1170 window, over a session too, growing less than 2 MB from level 3 to
// 30; headless no more than 12 MB.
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
#include <sstream>
#include <cctype>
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
        device->WarmUp();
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
Run Spawn(std::vector<std::string> args, const std::string& videoDriver, bool sample,
          const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    double cpu0 = ChildCpuMs();
    Run r;
    r.startedMs = MonotonicMs();
    pid_t pid = fork();
    if (pid == 0) {
        if (!videoDriver.empty()) setenv("SDL_VIDEODRIVER", videoDriver.c_str(), 1);
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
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

// An empty shader cache of the driver's for one process: what a new install or a driver update
// starts with. Mesa keeps its compiled shaders in MESA_SHADER_CACHE_DIR.
struct ColdCache {
    std::string dir = TempPath("mesa-cache");
    ColdCache() { std::filesystem::create_directories(dir); }
    ~ColdCache() { std::filesystem::remove_all(dir); }
    std::vector<std::pair<std::string, std::string>> env() const { return {{"MESA_SHADER_CACHE_DIR", dir}}; }
};

// The first frame in a window (of this video driver) against the floor, side by side. Warm: a
// returning player (one data folder, the driver's own cache as the machine has it). Cold: a first
// launch, every process with a fresh data folder and an empty driver shader cache of its own.
void FirstFrame(const std::string& self, const std::string& driver, const std::string& returning, int runs,
                bool cold) {
    std::vector<double> floorShown, floorWall, floorCpu, gameShown, gameWall, gameCpu, driverShown;
    for (int i = cold ? 0 : -1; i < runs; ++i) {  // warm run -1 makes the data folder and is not counted
        const std::string data = cold ? TempPath("fresh-data") : returning;
        const std::string programs = (std::filesystem::path(data) / "shaders").string();
        const std::string floorFile = TempPath("floor"), driverFile = TempPath("driver"), traceFile = TempPath("trace");
        std::vector<std::pair<std::string, std::string>> floorEnv, gameEnv, driverEnv;
        ColdCache c1, c2, c3;
        if (cold) floorEnv = c1.env(), gameEnv = c2.env(), driverEnv = c3.env();
        Run f = Spawn({self, "--floor", floorFile}, driver, false, floorEnv);
        Run g = Spawn(Game(data, {"--frames", "1", "--trace", traceFile}), driver, false, gameEnv);
        // Cold, the renderer floor compiles the programs afresh too (its folder of stored ones is new).
        const std::string driverPrograms = cold ? TempPath("fresh-programs") : programs;
        Run d = Spawn({self, "--floor", driverFile, driverPrograms}, driver, false, driverEnv);
        if (cold) {
            std::filesystem::remove_all(data);
            std::filesystem::remove_all(driverPrograms);
        }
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
    std::printf("%s window, %s, %d runs each: first frame shown, floor %.1f ms, game %.1f ms; whole run to exit, "
                "floor %.1f ms wall / %.1f ms CPU, game %.1f ms wall / %.1f ms CPU\n",
                driver.c_str(), cold ? "first launch (empty driver shader cache, fresh data folder)" : "returning player",
                runs, Median(floorShown), Median(gameShown), Median(floorWall), Median(floorCpu), Median(gameWall),
                Median(gameCpu));
    const double goal = cold ? 2.5 : driver == "offscreen" ? 1.5 : 1.3;
    Verdict("first frame shown / floor", Median(gameShown) / Median(floorShown), "x", goal, false);
    std::printf("  %-44s %8.2f x   (the floor with the game's renderer readied: %.1f ms)\n",
                "renderer floor / floor", Median(driverShown) / Median(floorShown), Median(driverShown));
    std::printf("  %-44s %8.2f x\n", "first frame shown / renderer floor", Median(gameShown) / Median(driverShown));
    std::printf("  %-44s %8.2f x   (the whole run to exit, for reference)\n", "whole run / floor (wall)",
                Median(gameWall) / Median(floorWall));
    std::printf("  %-44s %8.2f x\n", "whole run / floor (CPU)", Median(gameCpu) / Median(floorCpu));
}

// Private dirty memory of a live process by where it lives, from its smaps: the heap (the game's
// and the driver's allocations: malloc cannot tell them apart from outside), anonymous maps
// (large allocations: llvmpipe's textures and buffers, thread stacks), the driver's and the
// display libraries' own writable data, and everything else.
struct MemoryParts {
    double heap = 0, anonymous = 0, driver = 0, other = 0;
};

MemoryParts PartsOf(pid_t pid) {
    MemoryParts parts;
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line, path;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            std::istringstream f(line);
            std::string range, perms, offset, dev, inode;
            f >> range >> perms >> offset >> dev >> inode;
            path.clear();  // an anonymous map has none, and getline would leave the last one's
            std::getline(f >> std::ws, path);
            continue;
        }
        if (line.rfind("Private_Dirty:", 0) != 0) continue;
        const double mb = std::atof(line.c_str() + 14) / 1024;
        const bool driverLib = path.find("dri") != std::string::npos || path.find("LLVM") != std::string::npos ||
                               path.find("gallium") != std::string::npos || path.find("libGL") != std::string::npos ||
                               path.find("libEGL") != std::string::npos || path.find("libX") != std::string::npos;
        if (path == "[heap]") parts.heap += mb;
        else if (path.empty()) parts.anonymous += mb;
        else if (driverLib) parts.driver += mb;
        else parts.other += mb;
    }
    return parts;
}

// A whole session of the bot playing in a window: the peak private dirty memory, the memory as
// each level begins (read from the game's trace as it is written) and where the peak's memory lives.
void SessionMemory(const std::string& driver, double seconds) {
    const std::string data = TempPath("session-data"), trace = TempPath("session-trace");
    std::vector<std::string> args = Game(data, {"--autoplay", "--seed", "1", "--seconds", std::to_string(seconds),
                                                "--trace", trace});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const double started = MonotonicMs();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    std::ifstream log;
    std::string pending;
    int level = 0;
    std::vector<double> atLevel(1, 0);  // MB as each level began (index: level number)
    // Every sample while each level ran: the driver allocates and frees a frame's triangles every
    // frame (megabytes), so one sample lands anywhere in that swing; a level's median does not.
    std::vector<std::vector<double>> duringLevel(1);
    double peak = 0, peakAt = 0, at30s = 0;
    std::string held = "renderer holds: no report (under a megabyte)";
    MemoryParts peakParts;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const double mb = PrivateDirtyMb(pid);
        if (!log.is_open()) log.open(trace);
        if (log.is_open()) {
            log.clear();
            for (char ch; log.get(ch);) {
                if (ch != '\n') {
                    pending += ch;
                    continue;
                }
                auto j = nlohmann::json::parse(pending, nullptr, false);
                pending.clear();
                if (j.is_object() && j.value("event", "") == "log" &&
                    j.value("text", "").rfind("renderer holds", 0) == 0)
                    held = j.value("text", "");
                // A level begins with its first start (a retry starts it again, and builds its map again).
                if (j.is_object() && j.value("event", "") == "analytics" && j.value("op", "") == "OnGameStarted" &&
                    j.value("level", 0) > level) {
                    level = j.value("level", 0);
                    atLevel.resize(size_t(level) + 1, 0);
                    atLevel[size_t(level)] = mb;
                    duringLevel.resize(size_t(level) + 1);
                }
            }
        }
        if (mb > 0) duringLevel.back().push_back(mb);
        const double wall = (MonotonicMs() - started) / 1000;
        if (at30s == 0 && wall >= 30) at30s = mb;
        if (mb > peak) {
            peak = mb;
            peakAt = wall;
            peakParts = PartsOf(pid);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::filesystem::remove_all(data);
    std::filesystem::remove(trace);
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("session: %s window %s, %g s of autoplay (seed 1)%s, %d levels begun\n", driver.c_str(), kSize.c_str(),
                seconds, ok ? "" : " (the run FAILED)", level);
    Verdict("peak private dirty", peak, "MB", 40, false);
    std::printf("  %-44s %8.2f MB at %.0f s: heap %.1f, anonymous maps %.1f, driver libraries %.1f, other %.1f\n",
                "  where the peak lives", peak, peakAt, peakParts.heap, peakParts.anonymous, peakParts.driver,
                peakParts.other);
    std::printf("  %-44s %8.2f MB\n", "after 30 s", at30s);
    std::printf("  last report: %s\n", held.c_str());
    if (level >= 3) {
        const int last = std::min(level, 30);
        std::printf("  %-44s %8.2f MB (level 3 %.2f MB, level %d %.2f MB)\n",
                    ("as they begin, level 3 to " + std::to_string(last)).c_str(), atLevel[size_t(last)] - atLevel[3],
                    atLevel[3], last, atLevel[size_t(last)]);
        const double from = Median(duringLevel[3]), to = Median(duringLevel[size_t(last)]);
        const std::string growth = "growth from level 3 to " + std::to_string(last);
        std::printf("  %-44s %8.2f MB (medians over each level: level 3 %.2f MB, level %d %.2f MB)\n",
                    growth.c_str(), to - from, from, last, to);
        if (last == 30) Verdict("growth from level 3 to 30", to - from, "MB", 2, true);
        else std::printf("  (level 30 is some 1,620 s in: --session 1720 plays it whole)\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && !std::strcmp(argv[1], "--floor")) return Floor(argv[2], argc > 3 ? argv[3] : nullptr);
    int runs = 15;
    if (argc > 2 && !std::strcmp(argv[1], "--runs")) runs = std::max(1, std::atoi(argv[2]));
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    // --session [SECONDS]: only the session's memory (600 s by default, in the X window when a
    // display is set): it takes as long as it plays.
    if (argc > 1 && !std::strcmp(argv[1], "--session")) {
        const char* d = std::getenv("DISPLAY");
        SessionMemory(d && *d ? "x11" : "offscreen", argc > 2 ? std::max(10.0, std::atof(argv[2])) : 600.0);
        return 0;
    }

    std::vector<std::string> drivers = {"offscreen"};
    if (const char* d = std::getenv("DISPLAY"); d && *d) drivers.push_back("x11");
    const std::string data = TempPath("data");  // one player's, throughout
    for (auto& d : drivers) {
        FirstFrame(self, d, data, runs, false);
        FirstFrame(self, d, data, runs, true);
    }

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
