// The level checker's work in one process: every map of the catalogue played from a fresh
// progress store by the bot (until the run is won or lost) and by the straight player, booting
// the game for each run as the checker does. Reported in simulated seconds per CPU second
// (sim_s_per_cpu_s); the checker runs on every test run, so it must stay fast.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/time/Time.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/scene/GameApp.hpp"

namespace {

// Plays one level with the bot to its first end; the simulated seconds it took, or -1.
double PlayLevel(int level, const char* mode) {
    auto dir = std::filesystem::temp_directory_path() / ("rh-bench-checker-" + std::to_string(level) + mode);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 240;
    o.dataDir = dir.string();
    o.resources = RH_RESOURCES_DIR;
    o.trace = (dir / "trace.jsonl").string();  // the checker reads every run's trace
    o.autoplay = mode;
    o.quitOnStates = {"Win", "Lose"};
    Orvane::GameOptions g;
    g.ads = "reward";
    g.level = level;
    double simulated = -1;
    {
        Orvane::GameApp app(o, g);
        if (app.Boot()) {
            app.Run();
            simulated = engine::Time::time;
        }
    }
    std::filesystem::remove_all(dir);
    return simulated;
}

int CatalogueSize() {
    auto dir = std::filesystem::temp_directory_path() / "rh-bench-checker-probe";
    engine::AppOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = dir.string();
    o.resources = RH_RESOURCES_DIR;
    Orvane::GameApp app(o, {});
    if (!app.Boot()) return 0;
    app.app().RunFrame();
    auto* catalogue = app.scene().FindComponent<Orvane::ResourcesManager>();
    return catalogue ? catalogue->numberMaps : 0;
}

void WholeChecker(benchmark::State& state) {
    int maps = CatalogueSize();
    if (maps <= 0) return state.SkipWithError("the game did not boot");
    double simulated = 0;
    for (auto _ : state)
        for (int level = 1; level <= maps; ++level)
            for (const char* mode : {"smart", "straight"}) {
                double s = PlayLevel(level, mode);
                if (s < 0) return state.SkipWithError("a run did not boot");
                simulated += s;
            }
    state.counters["maps"] = maps;
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(WholeChecker)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
