#include "engine/app/App.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"

namespace engine {

App::App(AppOptions options) : state_(MakeState()), options_(std::move(options)), scene_(std::make_unique<Scene>()) {
    current_ = this;
    Random::Seed(options_.seed);
    int w = options_.width ? options_.width : 1248 / 2, h = options_.height ? options_.height : 2688 / 2;
    platform_ = std::make_unique<NullPlatform>(w, h);
    Screen::width = w;
    Screen::height = h;
}

// The state is current before the scene is made: everything the scene's making draws, logs or
// stores is this app's.
std::unique_ptr<EngineState> App::MakeState() {
    auto state = std::make_unique<EngineState>();
    state->MakeCurrent();
    return state;
}

void App::CloseScene() {
    EngineState::Scope scope(*state_);
    scene_.reset();
}

App::~App() {
    EngineState::Scope scope(*state_);
    scene_.reset();
    if (platform_) platform_->Close();
    current_ = nullptr;
}

void App::SetPlatform(std::unique_ptr<Platform> p) {
    EngineState::Scope scope(*state_);
    platform_ = std::move(p);
    Screen::width = platform_->width();
    Screen::height = platform_->height();
}

void App::NotifyState(const std::string& name) {
    auto& states = options_.quitOnStates;
    if (std::find(states.begin(), states.end(), name) != states.end()) {
        Log::Info("state {} reached: quitting", name);
        quit_ = true;
    }
}

bool App::Done() const {
    if (quit_) return true;
    if (options_.frames && Time::frameCount >= *options_.frames) return true;
    // The tolerance absorbs rounding: sixty steps of 1/60 may sum to just under 1.0, which would
    // otherwise cost one more frame.
    if (options_.seconds && Time::time + 1e-6 >= *options_.seconds) return true;
    return false;
}

bool App::RunFrame() {
    state_->MakeCurrent();
    auto began = std::chrono::steady_clock::now();
    const double at = Time::time;
    const bool simulated = !platform_->hasGraphics() || options_.headless || options_.frames ||
                           options_.seconds || !options_.screenshot.empty();
    events_.clear();
    platform_->PollEvents(events_);
    // Scripted runs (a length, a screenshot) keep the simulated clock even in a window.
    double dt = simulated ? kNominalFrame : ClockStep();
    for (auto& e : events_) {
        if (e.type == PlatformEvent::Type::Quit) quit_ = true;
        if (e.type == PlatformEvent::Type::Resized) {
            Screen::width = platform_->width();
            Screen::height = platform_->height();
        }
    }
    if (quit_) return false;
    if (Input* input = Input::current())
        for (auto& e : events_) input->Push(e);
    if (onEvents) onEvents(events_);
    scene_->Tick(dt);
    if (trimHeap_) {
        trimHeap_ = false;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
    if (afterFrame) afterFrame();
    platform_->SwapBuffers();
    if (Time::frameCount == 1 && platform_->hasGraphics()) TraceFirstFrameShown();
    stats_.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(), at);
    return !quit_;
}

// The real time since the last frame. A longer wait than kFrameGap (a hidden page runs no
// frames, a stalled machine none either) is not time the player had: it is reported as a
// FrameGap event and this frame steps as an ordinary one.
double App::ClockStep() {
    const double now = platform_->Now();
    const double gap = now - lastClock_;
    lastClock_ = now;
    if (gap <= kFrameGap) return std::max(gap, 0.0);
    PlatformEvent e;
    e.type = PlatformEvent::Type::FrameGap;
    e.x = float(gap);
    events_.push_back(e);
    return kNominalFrame;
}

// When the player first sees the game, on the clock other processes read too (a start-up
// benchmark compares it with the moment it started the game).
void App::TraceFirstFrameShown() {
    if (!Trace::enabled()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    Trace::Shown(now.tv_sec * 1e3 + now.tv_nsec / 1e6);
}

int App::Run() {
    lastClock_ = platform_->Now();
    platform_->RunLoop([this] {
        state_->MakeCurrent();
        if (!Done() && RunFrame()) return true;
        scene_->Quit();
        return false;
    });
    return 0;
}

}  // namespace engine
