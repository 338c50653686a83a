// EngineState: what the engine keeps for one app (a game in a window or headless): its clock, its
// random stream, its screen size and scene look, its trace, its progress store, its shader folder,
// its input, the manager of its tweens without a target and the app itself. The engine's calls
// that take no scene (Time, Random, Trace, KeyValueStore::Default, Input::current, App::current,
// Screen, RenderSettings, ProgramCache, TweenManager::Main) read the current state, so two games
// can run side by side in one process, each exactly as it would alone.
//
// An app's state becomes current when the app is made and whenever it steps a frame, and stays
// current until another is made current (MakeCurrent: one game alone never switches). Code acting
// for an app outside its frames (its set-up, its teardown, a test looking into one of two games)
// holds a Scope. Outside any app the process's own state is current, as a test with a bare scene
// expects.
//
// Shared on purpose: the handle table, the loaded resources and the registries of component types,
// meshes, sprites and fonts (read-only after loading), and the log's own sinks and counters.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/RenderSettings.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"

namespace engine {

class App;
class Input;
class TraceSink;

class EngineState {
public:
    EngineState();
    // Hands the process back its own state when this one is current.
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // The process's own state, current outside any app.
    static EngineState& Process();
    static EngineState& Current();
    // Makes this state the current one (a no-op when it is), keeping the one before in its own.
    void MakeCurrent();
    bool current() const { return &Current() == this; }

    // Makes `state` current for a block, and the one before (which must outlive the block) current
    // again after it.
    class Scope {
    public:
        explicit Scope(EngineState& state) : before_(Current()) { state.MakeCurrent(); }
        ~Scope() { before_.MakeCurrent(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EngineState& before_;
    };

    Random::Stream& random() { return random_; }
    KeyValueStore& store() { return store_; }
    TraceSink& trace() { return *trace_; }

private:
    // What lives where the engine's calls read it while this state is current (kept here while
    // it is not).
    struct Kept {
        Time::Values clock;
        int screenWidth = 1248 / 2, screenHeight = 2688 / 2;
        EnvironmentLook look;
        std::filesystem::path programCache;  // its data folder's shader binaries
        uint32_t tweens = 0;                 // the manager its free tweens go to
        Input* input = nullptr;
        App* app = nullptr;
    };
    static void ForgetInput(Input* input);
    void Keep();     // the live values into kept_
    void Install();  // kept_ and this state's objects made live
    Kept kept_;
    Random::Stream random_;
    KeyValueStore store_;
    std::unique_ptr<TraceSink> trace_;
};

}  // namespace engine
