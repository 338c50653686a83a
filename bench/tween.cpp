// One frame of 10,000 live tweens: the goal is at most 1 ms.
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60.0;

struct World {
    Scene scene;
    std::vector<Transform*> objects;
    float values[kTweens] = {};
    explicit World(int n) {
        Time::Reset();
        TweenManager::Of(scene);
        for (int i = 0; i < n; ++i) objects.push_back(scene.CreateGameObject("o")->transform());
    }
};

// Endless loops keep every tween alive for as long as the benchmark runs.
void LocalMoves(benchmark::State& state) {
    World w(kTweens);
    for (int i = 0; i < kTweens; ++i)
        Tween::LocalMove(w.objects[size_t(i)], {1, 2, 3}, 1 + float(i % 7) * 0.1f).SetLoops(-1, LoopType::Yoyo);
    for (auto _ : state) w.scene.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void MixedKinds(benchmark::State& state) {
    World w(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = w.objects[size_t(i)];
        float d = 1 + float(i % 7) * 0.1f;
        switch (i % 6) {
            case 0: Tween::Move(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tween::Rotate(t, Vec3{0, 90, 0}, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
            case 2: Tween::Scale(t, 2, d).SetEase(Ease::InOutElastic).SetLoops(-1); break;
            case 3: Tween::PunchScale(t, {0.2f, 0.2f, 0.2f}, d).SetLoops(-1); break;
            case 4: {
                float* v = &w.values[i];
                Tween::To<float>(t, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d).SetLoops(-1);
                break;
            }
            case 5:
                Sequence::Create(t)
                    .Append(Tween::LocalMove(t, {0, 1, 0}, d / 2))
                    .Join(Tween::Scale(t, 1.5f, d / 2))
                    .Append(Tween::LocalMove(t, {0, 0, 0}, d / 2))
                    .SetLoops(-1);
                break;
        }
    }
    for (auto _ : state) w.scene.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
}

// Creating and finishing tweens every frame: 1,000 short ones started a frame, about 10,000 alive.
void Churn(benchmark::State& state) {
    World w(kTweens);
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Transform* t = w.objects[next++ % w.objects.size()];
            Tween::LocalMove(t, {1, 0, 0}, 10 * float(kFrame)).OnComplete([] {});
        }
        w.scene.Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

}  // namespace

BENCHMARK(LocalMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(MixedKinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(Churn)->Unit(benchmark::kMicrosecond);
