/*
 * Moves the game from state to state and builds the map each level is played on. Start enters
 * Home, and each change runs the listeners of onStateChange_ in their order. Those added in
 * OnCreate, which must run before Start, trace the state, store the next level on a win and
 * rebuild the map on Home. Reset therefore reads the level that an earlier win has stored. Win and
 * Lose let through only the changes that fit the current state.
 */
#include "game/core/Game.hpp"

#include "engine/app/App.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"

namespace Orvane {

Game* OVBehaviour::game() const { return context().Get<Game>(); }

const char* Game::StateName(States s) {
    switch (s) {
        case States::None: return "None";
        case States::Home: return "Home";
        case States::Playing: return "Playing";
        case States::Lose: return "Lose";
        case States::Win: return "Win";
    }
    return "None";
}

void Game::OnCreate() {
    OVBehaviour::OnCreate();
    context().Set(this);
    onStateChange_.AddListener(this, StateOrder::Trace, [](States s) {
        GameTrace::State(StateName(s));
    });
    onStateChange_.AddListener(this, StateOrder::Progress, [this](States s) {
        if (s != States::Win) return;
        resourcesManager()->setMapLast(nullptr);
        dataManager()->NextLevel();
    });
    onStateChange_.AddListener(this, StateOrder::Map, [this](States s) {
        if (s == States::Home) Reset();
    });
}

void Game::Start() { setState(States::Home); }

Map* Game::map() const { return Slot<Map>(map_); }
void Game::setMap(Map* m) { map_ = m ? m->handle() : engine::Handle{}; }

void Game::setState(States v) {
    if (v == _state) return;
    // Set before the listeners run, so one that asks state() already gets the new state.
    _state = v;
    onStateChange_.Invoke(v);
    // Scripted runs stop on a state (--quit-on-state); told last, so the transition is complete.
    if (engine::App* app = engine::App::current()) app->NotifyState(StateName(v));
}

void Game::Reset() {
    // The old map goes before the template is checked, so both failures below leave the game with
    // no map.
    if (Map* old = map()) scene()->Destroy(old->gameObject());
    auto mapTemplate = resourcesManager()->GetMap();
    if (!mapTemplate) {
        engine::Log::Error("no map template for level {}", dataManager()->GetLevel());
        setMap(nullptr);
        return;
    }
    if (!mapTemplate->root()->GetComponent<Map>()) {
        // As a malformed map: named, with the place, and no half-built course.
        engine::Log::Error("cannot load '{}': /: expected a Map component on the root of a map",
                           engine::Resources::Resolve(mapTemplate->path(), {".json"}).string());
        setMap(nullptr);
        return;
    }
    // Every level starts alike, whatever the session played before: its own random stream and a
    // fresh grid of physics steps.
    engine::Random::Restart(static_cast<uint64_t>(dataManager()->GetLevel()));
    scene()->RestartFixedSteps();
    engine::GameObject* copy = scene()->Instantiate(*mapTemplate->root(), transform());
    setMap(copy->GetComponent<Map>());
    if (engine::App* app = engine::App::current()) app->ReturnFreeMemoryAfterFrame();
    GameTrace::MapLaid(mapTemplate->path(), map() && map()->forgiving, resourcesManager()->numberMaps);
}

void Game::Win() {
    // A loss can still turn into a win, but None and Home cannot, and a repeated Win stops here,
    // so one win moves the level up once.
    if (_state != States::Playing && _state != States::Lose) return;
    setState(States::Win);
}

void Game::Lose() {
    // Counts only during play, so a loss reported after a win changes nothing.
    if (_state != States::Playing) return;
    setState(States::Lose);
}

void Game::MapLoaded() {
    if (onMapLoaded_.HasListeners()) onMapLoaded_.Invoke();
}

}  // namespace Orvane
