// CPU cost of a frame headless: on the busiest map (goal: well under 50 us for its logic, physics
// and UI; "vs_goal" is the CPU frame over 50 us), and on the bonus track after two minutes of
// running past the finish (chunk recycling keeps it flat).
#include <benchmark/benchmark.h>
#include <time.h>

#include "engine/store/KeyValueStore.hpp"
#include "game/course/End.hpp"
#include "game/menus/Menus.hpp"
#include "game/runner/BatteryScreen.hpp"
#include "PlayingGame.hpp"

namespace {

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BusiestMapFrame(benchmark::State& state) {
    PlayingGame run(10);  // Map9: the longest, with the most obstacles
    if (!run.game) return state.SkipWithError("the game did not boot");
    run.player->character->invincible = true;
    double cpu = 0;
    for (auto _ : state) {
        double t0 = CpuSeconds();
        run.app->app().RunFrame();
        cpu += CpuSeconds() - t0;
        if (run.game->state() != Orvane::Game::States::Playing) {
            state.PauseTiming();
            run.game->setState(Orvane::Game::States::Home);
            Orvane::Menus::Of(*run.game)->menuHome->bPlay->Press();
            run.app->app().RunFrame();
            state.ResumeTiming();
        }
    }
    state.counters["cpu_us"] = cpu / double(state.iterations()) * 1e6;
    state.counters["vs_goal"] = cpu / double(state.iterations()) * 1e6 / 50;
}
BENCHMARK(BusiestMapFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The frame cost after `state.range(0)` simulated seconds on the bonus track.
void BonusTrackFrame(benchmark::State& state) {
    PlayingGame run(1);
    if (!run.game) return state.SkipWithError("the game did not boot");
    auto* end = run.app->scene().FindComponent<Orvane::End>();
    run.player->maxTime = run.player->baseTime = 1e6;  // a battery that never runs out
    run.player->character->transform()->setPosition(end->transform()->position() + engine::Vec3{0, 0, -2});
    for (int i = 0; i < state.range(0) * 60; ++i) run.app->app().RunFrame();
    for (auto _ : state) run.app->app().RunFrame();
    state.counters["objects"] = static_cast<double>(run.app->scene().objectCount());
}
BENCHMARK(BonusTrackFrame)->Arg(1)->Arg(120)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
