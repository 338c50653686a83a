// App: the frame loop around one scene. Headless it runs on a simulated clock (1/60 s a frame);
// in a window it uses the platform's clock and vsync.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppOptions.hpp"
#include "engine/app/EngineState.hpp"
#include "engine/app/FrameTimes.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

class App {
public:
    // Longer than this between two frames is a gap (see ClockStep); a frame's nominal length.
    static constexpr double kFrameGap = 0.25;
    static constexpr double kNominalFrame = 1.0 / 60.0;

    explicit App(AppOptions options);
    ~App();

    const AppOptions& options() const { return options_; }
    Scene& scene() { return *scene_; }
    Platform& platform() { return *platform_; }
    // Installs the platform (window or null) before Run; headless gets a NullPlatform.
    void SetPlatform(std::unique_ptr<Platform> p);
    // The app whose engine state is current; MakeCurrent is the state's to call.
    static App* current() { return current_; }
    static void MakeCurrent(App* app) { current_ = app; }
    // This app's clock, random stream, trace, store, input...: current from its making and during
    // each of its frames (EngineState.hpp).
    EngineState& state() { return *state_; }

    // Called each frame with the platform's events, before the scene ticks (input feeds on it).
    std::function<void(const std::vector<PlatformEvent>&)> onEvents;
    // Called after the scene rendered a frame; the renderer hooks the screenshot here.
    std::function<void()> afterFrame;

    int Run();
    // Destroys the scene (its teardown hooks run in this app's state) before the app goes.
    void CloseScene();
    // One frame of the loop (events, the scene's tick, the after-frame hook); false once quitting.
    bool RunFrame();
    void RequestQuit() { quit_ = true; }
    // Ends the run after `seconds` of simulated time (when no --seconds or --frames was given).
    void SetLength(double seconds) { options_.seconds = seconds; }
    bool quitRequested() const { return quit_; }
    // Game states reported by the game; quits when one is in --quit-on-state.
    void NotifyState(const std::string& name);
    // After this frame (its destroyed objects gone), the allocator's free memory goes back to the
    // system: a level's load and the old level's teardown leave much of the heap free, and it
    // would otherwise stay the process's to the end.
    void ReturnFreeMemoryAfterFrame() { trimHeap_ = true; }
    // The wall-clock time of every frame run so far.
    const FrameTimes& frameTimes() const { return stats_; }

private:
    void TraceFirstFrameShown();
    static std::unique_ptr<EngineState> MakeState();
    std::unique_ptr<EngineState> state_;  // first made, last gone: everything below runs in it
    double ClockStep();
    bool Done() const;
    AppOptions options_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<Scene> scene_;
    bool quit_ = false;
    bool trimHeap_ = false;
    double lastClock_ = 0;
    std::vector<PlatformEvent> events_;
    FrameTimes stats_;
    static inline App* current_ = nullptr;
};

}  // namespace engine
