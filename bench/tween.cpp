// One frame of 10,000 live tweens: the goal is at most 1 ms (MixedKinds reports it in
// "vs_goal", its frame over 1 ms). A three-tween sequence should cost little more than its three
// tweens: SequenceOverhead runs 10,000 of them beside 30,000 free tweens of the same kinds and
// reports the ratio of their frames ("seq_over_tweens", goal at most 1.2), and again with 30,000.
#include <benchmark/benchmark.h>

#include <time.h>

#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

using namespace engine;

namespace {

constexpr int kTweens = 10000;

// This thread's CPU time: steadier than the wall clock on a shared machine.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}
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
    double t0 = CpuSeconds();
    for (auto _ : state) w.scene.Tick(kFrame);
    double frameMs = (CpuSeconds() - t0) * 1e3 / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * kTweens);
    state.counters["vs_goal"] = frameMs / 1.0;
}

// Each object: move up then back while it scales, then a turn; once as a sequence, once as three
// free tweens with delays that place them the same way on the timeline. The argument is the number
// of sequences (10,000 and 30,000: the ratio must hold once the records outgrow the caches).
void SequenceOverhead(benchmark::State& state) {
    const int n = int(state.range(0));
    World seqs(n), free(n);
    for (int i = 0; i < n; ++i) {
        float d = 0.5f + float(i % 7) * 0.05f;
        Transform* t = seqs.objects[size_t(i)];
        Sequence::Create(t)
            .Append(Tween::LocalMove(t, {0, 1, 0}, d))
            .Join(Tween::Scale(t, 1.5f, d))
            .Append(Tween::Rotate(t, Vec3{0, 90, 0}, d))
            .SetLoops(-1);
        Transform* u = free.objects[size_t(i)];
        Tween::LocalMove(u, {0, 1, 0}, d).SetLoops(-1, LoopType::Yoyo);
        Tween::Scale(u, 1.5f, d).SetLoops(-1, LoopType::Yoyo);
        Tween::Rotate(u, Vec3{0, 90, 0}, d).SetDelay(d).SetLoops(-1);
    }
    double seqTime = 0, freeTime = 0;
    for (auto _ : state) {
        double a = CpuSeconds();
        seqs.scene.Tick(kFrame);
        double b = CpuSeconds();
        free.scene.Tick(kFrame);
        double c = CpuSeconds();
        seqTime += b - a;
        freeTime += c - b;
    }
    state.counters["seq_frame_us"] = seqTime / double(state.iterations()) * 1e6;
    state.counters["free_frame_us"] = freeTime / double(state.iterations()) * 1e6;
    state.counters["seq_over_tweens"] = freeTime > 0 ? seqTime / freeTime : 0;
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
BENCHMARK(SequenceOverhead)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);
