// Simulated seconds of running per second of CPU, headless, on the real main scene and Map0
// (the runner invincible, so it keeps running among the obstacles).
#include <benchmark/benchmark.h>

#include "PlayingGame.hpp"

namespace {

void HeadlessRun(benchmark::State& state) {
    PlayingGame run(1);
    if (!run.game) {
        state.SkipWithError("the game did not boot");
        return;
    }
    Orvane::GameApp& app = *run.app;
    Orvane::Player* player = run.player;
    player->character->invincible = true;  // it keeps running through the obstacles it meets
    double simulated = 0;
    for (auto _ : state) {
        // One simulated second; back to the start of the road before the finish line.
        for (int i = 0; i < 60; ++i) app.app().RunFrame();
        simulated += 1;
        if (player->character->transform()->position().z > 500) player->character->transform()->setPosition({0, 0, 0});
        if (run.game->state() != Orvane::Game::States::Playing) {
            state.SkipWithError("the run ended during the benchmark");
            return;
        }
    }
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(HeadlessRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
