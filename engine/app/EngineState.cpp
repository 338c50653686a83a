#include "engine/app/EngineState.hpp"

#include <vector>

#include "engine/app/App.hpp"
#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/ProgramCache.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {

namespace {
EngineState* currentState = nullptr;  // null until a state is first made current: the process's
std::vector<EngineState*>& Live() {
    static auto* states = new std::vector<EngineState*>;
    return *states;
}
}  // namespace

EngineState::EngineState() : trace_(std::make_unique<TraceSink>()) {
    Live().push_back(this);
    Input::onGone = ForgetInput;
}

// Its trace, still open, closes with it.
EngineState::~EngineState() {
    if (currentState == this) Process().MakeCurrent();
    std::erase(Live(), this);
}

// An input gone while its state was not current (a scene that outlived its turn) is none.
void EngineState::ForgetInput(Input* input) {
    for (EngineState* s : Live())
        if (s->kept_.input == input) s->kept_.input = nullptr;
}

// Never destroyed: an app may outlive the statics (the page's game).
EngineState& EngineState::Process() {
    static EngineState* process = new EngineState;
    return *process;
}

EngineState& EngineState::Current() { return currentState ? *currentState : Process(); }

void EngineState::MakeCurrent() {
    EngineState& before = Current();
    if (&before == this) return;
    before.Keep();
    currentState = this;
    Install();
}

void EngineState::Keep() {
    kept_.clock = Time::Capture();
    kept_.screenWidth = Screen::width;
    kept_.screenHeight = Screen::height;
    kept_.look = RenderSettings::look;
    kept_.programCache = ProgramCache::directory;
    kept_.tweens = TweenManager::currentId();
    kept_.input = Input::current();
    kept_.app = App::current();
}

// The process's own state puts back the modules' own stream, store and trace.
void EngineState::Install() {
    const bool process = this == &Process();
    Time::Install(kept_.clock);
    Screen::width = kept_.screenWidth;
    Screen::height = kept_.screenHeight;
    RenderSettings::look = kept_.look;
    ProgramCache::directory = kept_.programCache;
    TweenManager::MakeCurrent(kept_.tweens);
    Input::MakeCurrent(kept_.input);
    App::MakeCurrent(kept_.app);
    Random::Use(process ? nullptr : &random_);
    KeyValueStore::UseAsDefault(process ? nullptr : &store_);
    Trace::Use(process ? nullptr : trace_.get());
}

}  // namespace engine
