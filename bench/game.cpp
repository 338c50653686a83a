// Simulated seconds of running per second of CPU, headless, on the real main scene and Map0.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

namespace {

void HeadlessRun(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rh-bench-game";
    std::filesystem::remove_all(dir);
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 1e6;
    o.dataDir = dir.string();
    o.resources = RH_RESOURCES_DIR;
    Orvane::GameOptions g;
    g.ads = "reward";
    Orvane::GameApp app(o, g);
    if (!app.Boot()) {
        state.SkipWithError("the game did not boot");
        return;
    }
    app.app().RunFrame();
    auto* game = app.scene().FindComponent<Orvane::Game>();
    auto* player = app.scene().FindComponent<Orvane::Player>();
    game->menuHome->bPlay->Press();
    app.app().RunFrame();
    double simulated = 0;
    for (auto _ : state) {
        // One simulated second; back to the start of the road when near its end.
        for (int i = 0; i < 60; ++i) app.app().RunFrame();
        simulated += 1;
        if (player->character->transform()->position().z > 900) player->character->transform()->setPosition({0, 0, 0});
    }
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
