// CPU cost of a headless frame with 50 followers rushing among 200 obstacles, and of the frame in
// which 50 new followers each scan the whole obstacle list for their target.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "game/apps/CharaDiscord.hpp"
#include "game/core/Map.hpp"
#include "game/course/Obstacles.hpp"
#include "PlayingGame.hpp"

namespace {

constexpr int kFollowers = 50;
constexpr int kObstacles = 200;

// Map0 under way with the runner standing still at the start, its list topped up to 200 obstacles
// far enough ahead that the followers rush for a few seconds before the first one hits.
struct Crowd {
    PlayingGame run{1};
    Orvane::Map* map = nullptr;
    std::shared_ptr<engine::Template> block, follower;

    Crowd() {
        if (!run.game) return;
        map = run.game->map();
        block = engine::Resources::Load<engine::Template>("Obstacles/Block");
        follower = engine::Resources::Load<engine::Template>("Effects/CharaDiscord");
        Orvane::Character& ch = *run.player->character;
        ch.speedBase = ch.runSpeed = 0;
        ch.invincible = true;
    }
    engine::Scene& scene() { return run.app->scene(); }
    void Frame() { run.app->app().RunFrame(); }

    void Reset() {
        for (auto* f : scene().FindComponents<Orvane::CharaDiscord>()) scene().Destroy(f->gameObject());
        for (auto& o : map->obstacles)
            if (o)
                if (auto* obstacle = o->GetComponent<Orvane::Obstacles>()) obstacle->isTargeted = false;
        for (int i = static_cast<int>(map->obstacles.size()); i < kObstacles; ++i) {
            engine::Vec3 at{-2.0f + 2 * (i % 3), 0, 500.0f + 6 * i};
            map->obstacles.emplace_back(scene().Instantiate(*block->root(), map->obstaclesParent.get(), at));
        }
        Frame();
    }
    void Release() {
        engine::Vec3 from = run.player->character->transform()->position() + engine::Vec3{0, 1, 0};
        for (int i = 0; i < kFollowers; ++i)
            scene().Instantiate(*follower->root(), map->transform(), from + engine::Vec3{0.04f * i, 0, 0});
    }
    int Rushing() {
        int n = 0;
        for (auto* f : scene().FindComponents<Orvane::CharaDiscord>()) n += !f->gameObject()->destroying();
        return n;
    }
};

void CrowdRushFrame(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.map) return state.SkipWithError("the game did not boot");
    crowd.Reset();
    crowd.Release();
    crowd.Frame();
    for (auto _ : state) {
        crowd.Frame();
        if (crowd.Rushing() < kFollowers) {  // the first ones arrived: start over
            state.PauseTiming();
            crowd.Reset();
            crowd.Release();
            crowd.Frame();
            state.ResumeTiming();
        }
    }
    state.counters["obstacles"] = static_cast<double>(crowd.map->obstacles.size());
}
BENCHMARK(CrowdRushFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void CrowdSearchFrame(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.map) return state.SkipWithError("the game did not boot");
    for (auto _ : state) {
        state.PauseTiming();
        crowd.Reset();
        crowd.Release();
        state.ResumeTiming();
        crowd.Frame();  // the followers' first frame: each one scans the list
    }
}
BENCHMARK(CrowdSearchFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same frame without followers, as the baseline the two above add to.
void NoCrowdFrame(benchmark::State& state) {
    Crowd crowd;
    if (!crowd.map) return state.SkipWithError("the game did not boot");
    crowd.Reset();
    for (auto _ : state) crowd.Frame();
}
BENCHMARK(NoCrowdFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
