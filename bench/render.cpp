// CPU cost of a frame: a course of 400 meshes and 1,000 particles, seen from behind the runner.
// "Plan" builds the frame (gather, cull, sort, batch, fill instance and quad data) without GL;
// "Submit" also hands it to an offscreen OpenGL ES context; "Finish" waits for the GPU too
// (on a software rasteriser this is mostly pixel work, not ours). samples: antialiasing.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/platform/PlatformSdl.hpp"
#include "engine/log/Log.hpp"
#include "engine/render/BlobShadow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

constexpr int kWidth = 624, kHeight = 1344;

// Returns the renderer so that the caller can change its material or reach its object to add more
// components.
MeshRenderer* Add(Scene& scene, MeshShape shape, Vec3 size, Vec3 at, const char* material) {
    GameObject* go = scene.CreateGameObject("Mesh");
    go->transform()->setPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shape = shape;
    r->size = size;
    r->setMaterialName(material);
    return r;
}

// 400 meshes over 1,200 units of course and five effects of 200 particles each.
void BuildCourse(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->transform()->SetPositionAndRotation({0, 6, -9}, Quat::Euler(30, 0, 0));
    // The course runs to about z 1,200, so a far plane of 400 leaves most of it out of view and
    // gives culling real work.
    cam->AddComponent<Camera>()->farClipPlane = 400;
    scene.CreateGameObject("Sun")->AddComponent<Light>()->transform()->setRotation(Quat::Euler(55, -40, 0));
    const char* warm[] = {"Obstacle", "Orange", "Red"};
    const MeshShape shapes[] = {MeshShape::RoundedBox, MeshShape::Cylinder, MeshShape::Capsule, MeshShape::Cone};
    // The mesh count is 1 water plane + 60 road + 200 obstacles + 40 gates + 80 gold + 19 ghosts =
    // 400. Keep the sum when changing a loop, as the figures are stated for 400.
    Add(scene, MeshShape::Plane, {400, 0, 1600}, {0, -0.3f, 600}, "Water");
    for (int i = 0; i < 60; ++i) Add(scene, MeshShape::Plane, {6, 0, 20}, {0, 0, 20.0f * i}, "Road");
    for (int i = 0; i < 200; ++i) {
        // Four shapes and three materials share no factor, so the index runs through all 12 pairs
        // before repeating, which gives batching a mix to group.
        auto* r = Add(scene, shapes[i % 4], {1, 1.5f, 1}, {float(i % 5) - 2, 0.75f, 6.0f * i}, warm[i % 3]);
        // Every third obstacle, 67 in all, gets a blob shadow; every seventh, 29 in all, gets its
        // own colour.
        if (i % 3 == 0) r->gameObject()->AddComponent<BlobShadow>();
        if (i % 7 == 0) r->material().color = Color(1, 0.3f, 0.3f);
    }
    for (int i = 0; i < 40; ++i) Add(scene, MeshShape::Box, {2, 3, 0.3f}, {float(i % 2) * 3 - 1.5f, 1.5f, 30.0f * i}, "Gate");
    for (int i = 0; i < 80; ++i) Add(scene, MeshShape::Sphere, {0.5f, 0.5f, 0.5f}, {1, 0.5f, 15.0f * i}, "Gold");
    for (int i = 0; i < 19; ++i) Add(scene, MeshShape::Sphere, {1, 1, 1}, {-2, 1, 60.0f * i}, "Ghost");
    for (int i = 0; i < 5; ++i) {
        GameObject* fx = scene.CreateGameObject("Fx");
        fx->transform()->setPosition({float(i) - 2, 1, 4.0f + 8 * i});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->maxParticles = 200;
        // Emission is one burst of 200 per effect, with no rate and a lifetime of 100 s, so the
        // total stays at 1,000 particles. The limit is set before Emit so that the burst fits.
        ps->startLifetime = {100, 100};
        ps->shape = ParticleShape::Sphere;
        ps->radius = 1;
        // Effects 1 and 3 are additive and 0, 2 and 4 alpha, so both blend modes are in the frame.
        ps->blend = i % 2 ? ParticleBlend::Additive : ParticleBlend::Alpha;
        ps->Emit(200);
    }
}

struct Fixture {
    PlatformSdl platform;
    std::unique_ptr<Scene> scene;
    Renderer* renderer = nullptr;
    // Must succeed before the renderer is used: if the window cannot open, it returns with scene
    // and renderer still null. With graphics false no window is opened and the result is always
    // true, which is why BM_PlanFrame ignores it.
    bool Setup(bool graphics, int samples = 1) {
        Log::SetStderrEnabled(false);
        Time::Reset();
        Screen::width = kWidth;
        Screen::height = kHeight;
        if (graphics) {
            WindowOptions o;
            o.width = kWidth;
            o.height = kHeight;
            o.offscreen = true;
            // Waiting for the display's refresh would otherwise show up in the frame times.
            o.vsync = false;
            if (!platform.Open(o)) return false;
        }
        scene = std::make_unique<Scene>();
        renderer = scene->AddSystem(std::make_unique<Renderer>(graphics));
        renderer->planWithoutGraphics = true;
        renderer->antialiasing = samples;
        BuildCourse(*scene);
        // Done here, outside the timed loops, so that one-time work does not weigh on the
        // averages.
        renderer->RenderFrame(*scene);  // uploads meshes, compiles shaders
        return !graphics || renderer->hasGraphics();
    }
    void Report(benchmark::State& state) {
        // These are the counts of the last frame alone, not sums over the run. The scene is not
        // ticked between frames, so they describe the repeated frame.
        const FrameStats& s = renderer->lastFrameStats();
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["meshesDrawn"] = s.meshesDrawn;
        state.counters["culled"] = s.meshesCulled;
        state.counters["particles"] = s.particles;
    }
    ~Fixture() {
        // The scene owns the renderer, so it goes first, while the GL context that the renderer's
        // resources belong to is still open.
        scene.reset();
        platform.Close();
    }
};

void BM_PlanFrame(benchmark::State& state) {
    Fixture f;
    f.Setup(false);
    for (auto _ : state) f.renderer->RenderFrame(*f.scene);
    f.Report(state);
}
BENCHMARK(BM_PlanFrame)->Unit(benchmark::kMicrosecond);

void BM_SubmitFrameOffscreenGl(benchmark::State& state) {
    Fixture f;
    if (!f.Setup(true, int(state.range(0)))) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) {
        f.renderer->RenderFrame(*f.scene);
        state.PauseTiming();
        // Emptying the queue on each pass also keeps a backlog from stalling the next timed frame.
        glFinish();  // the rasteriser's work stays out of the figure
        state.ResumeTiming();
    }
    f.Report(state);
}
BENCHMARK(BM_SubmitFrameOffscreenGl)->ArgName("samples")->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_FinishFrameOffscreenGl(benchmark::State& state) {
    Fixture f;
    if (!f.Setup(true, int(state.range(0)))) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state) {
        f.renderer->RenderFrame(*f.scene);
        // Here the wait is inside the timing, unlike in BM_SubmitFrameOffscreenGl, so the
        // difference between the two is the time spent waiting for the rasteriser.
        glFinish();
    }
    f.Report(state);
}
BENCHMARK(BM_FinishFrameOffscreenGl)->ArgName("samples")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_SimulateParticles(benchmark::State& state) {
    Scene scene;
    auto* ps = scene.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
    ps->maxParticles = 1000;
    ps->rateOverTime = 0;
    ps->gravityModifier = 0.5f;
    // Simulated time adds up over all iterations, so the lifetime is long enough that no particle
    // expires and each step works on the full 1,000.
    ps->startLifetime = {1e9f, 1e9f};
    ps->Emit(1000);
    for (auto _ : state) ps->Simulate(1.0f / 60.0f);
    state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_SimulateParticles)->Unit(benchmark::kMicrosecond);

}  // namespace
