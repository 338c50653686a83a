// Building a template from JSON stays linear in its objects, however they are nested: the time per
// object is the same for a chain of objects (as deep as the loader allows) as for a flat list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/Registration.hpp"
#include "engine/resources/Template.hpp"

namespace {

std::string Chain(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "transform": {"p": [0, 1, 0]}, "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

std::string Flat(int count) {
    std::string text = R"({"name": "root", "children": [)";
    for (int i = 0; i < count; ++i) text += std::string(i ? "," : "") + R"({"name": "n", "transform": {"p": [0, 1, 0]}})";
    return text + "]}";
}

void Build(benchmark::State& state, const std::string& text, int objects) {
    engine::RegisterEngineComponents();
    for (auto _ : state) {
        std::vector<engine::TemplateError> errors;
        auto t = engine::Template::Parse(text, "bench.json", "Bench", errors);
        if (!t) return state.SkipWithError("the template did not load");
        benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * objects);  // objects per second: flat when linear
}

void TemplateChain(benchmark::State& state) { Build(state, Chain(int(state.range(0))), int(state.range(0)) + 1); }
BENCHMARK(TemplateChain)->Arg(8)->Arg(24)->Arg(48);  // the loader refuses deeper JSON

void TemplateFlat(benchmark::State& state) { Build(state, Flat(int(state.range(0))), int(state.range(0)) + 1); }
BENCHMARK(TemplateFlat)->Arg(8)->Arg(48)->Arg(1000);

}  // namespace
