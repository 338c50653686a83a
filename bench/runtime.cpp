// The component runtime's costs: instantiating a 500-object template (goal: at most 2 ms) and a
// frame of 10,000 routines waiting on frames (goal: at most 1 ms).
#include <benchmark/benchmark.h>

#include "engine/resources/Template.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float speed = 1;
    Vec3 axis{0, 1, 0};
    Ref<Transform> target;
    void Reflect(Fields& f) override {
        // These names are the keys the template's JSON uses. It gives no axis, so that field keeps
        // its default.
        f("speed", speed);
        f("axis", axis);
        f("target", target);
    }
};

// 500 objects: 50 groups of ten children, each with a component referring inside the template.
std::string FiveHundredObjects() {
    std::string s = R"({"name": "Map", "children": [)";
    for (int g = 0; g < 50; ++g) {
        s += g ? "," : "";
        s += R"({"name": "G)" + std::to_string(g) + R"(", "children": [)";
        for (int i = 0; i < 9; ++i) {
            s += i ? "," : "";
            // "@G7" points at the group above the child. Group names are unique, while C0 to C8
            // repeat in every group. The total is 1 root + 50 groups + 50 * 9 children = 501
            // objects, 450 of them with a Spinner.
            s += R"({"name": "C)" + std::to_string(i) + R"(", "transform": {"p": [1, 2, 3]},
                "components": [{"type": "Spinner", "speed": 2, "target": "@G)" + std::to_string(g) + R"("}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void InstantiateTemplate(benchmark::State& state) {
    // Registered before parsing, because the template refers to the component by this name.
    ComponentRegistry::Register<Spinner>("Spinner");
    std::vector<TemplateError> errors;
    auto t = Template::Parse(FiveHundredObjects(), "bench.json", "Bench", errors);
    if (!t) {
        state.SkipWithError("template did not load");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        GameObject* copy = scene.Instantiate(*t->root());
        state.PauseTiming();
        // Each copy is removed, and the scene ticked, with the timer stopped; otherwise copies
        // would pile up and later iterations would run in an ever larger scene.
        scene.Destroy(copy);
        scene.Tick(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["objects"] = 501;
}
BENCHMARK(InstantiateTemplate)->Unit(benchmark::kMillisecond);

class Waiter : public Component {
public:
    int resumed = 0;
    Routine Wait() {
        // The loop has no end, so each routine stays alive and is resumed once for every frame it
        // waits on.
        for (;;) {
            co_await NextFrame();
            ++resumed;
        }
    }
};

void RoutinesWaitingOnFrames(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    auto* host = scene.CreateGameObject("host");
    std::vector<Waiter*> waiters;
    for (int i = 0; i < 100; ++i) waiters.push_back(scene.CreateGameObject("w", host->transform())->AddComponent<Waiter>());
    // Spreads the routines evenly, 100 on each of the 100 waiters. Starting them is not timed.
    for (int i = 0; i < 10000; ++i) waiters[i % 100]->StartRoutine(waiters[i % 100]->Wait());
    for (auto _ : state) scene.Tick(1.0 / 60.0);
    // Reads the live count rather than a constant, so routines that had ended would show in the
    // report.
    state.counters["routines"] = static_cast<double>(scene.routines().Count());
}
BENCHMARK(RoutinesWaitingOnFrames)->Unit(benchmark::kMillisecond);

}  // namespace
