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
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane {

Game* OVBehaviour::game() const { return Slot<Game>(GAME); }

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

void Game::Reflect(engine::Fields& f) {
    f("menuHome", menuHome);
    f("menuGame", menuGame);
    f("menuLose", menuLose);
    f("menuWin", menuWin);
    f("menuSkins", menuSkins);
}

void Game::OnCreate() {
    OVBehaviour::OnCreate();
    setGame(this);
}

void Game::Start() { setState(States::Home); }

Map* Game::map() const { return Slot<Map>(map_); }
void Game::setMap(Map* m) { map_ = m ? m->handle() : engine::Handle{}; }

void Game::setState(States v) {
    if (v == _state) return;
    _state = v;
    onStateChange_.Invoke(v);
    GameTrace::State(StateName(v));
    switch (v) {
        case States::Home:
            HideAllMenus();
            if (menuHome) menuHome->Display();
            Reset();
            break;
        case States::Playing:
            if (ovManager()) ovManager()->OnGameStarted(dataManager()->GetLevel());
            HideAllMenus();
            if (menuGame) menuGame->Display();
            break;
        case States::Lose:
            if (ovManager()) ovManager()->OnGameFinished(false, 0);
            HideAllMenus();
            if (menuLose) menuLose->Display();
            break;
        case States::Win:
            resourcesManager()->setMapLast(nullptr);
            if (ovManager()) ovManager()->OnGameFinished(true, 0);
            dataManager()->NextLevel();
            HideAllMenus();
            if (menuWin) menuWin->Display();
            break;
        case States::None: break;
    }
    // Scripted runs stop on a state (--quit-on-state); told last, so the transition is complete.
    if (engine::App* app = engine::App::current()) app->NotifyState(StateName(v));
}

void Game::HideAllMenus() {
    if (menuHome) menuHome->Hide();
    if (menuGame) menuGame->Hide();
    if (menuLose) menuLose->Hide();
    if (menuWin) menuWin->Hide();
    if (menuSkins) menuSkins->Hide();
}

void Game::Reset() {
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
    GameTrace::MapLaid(mapTemplate->path(), map() && map()->forgiving, resourcesManager()->numberMaps);
}

void Game::Win() {
    if (_state != States::Playing && _state != States::Lose) return;
    if (player() && player()->character) player()->character->runSpeed = 0;
    setState(States::Win);
}

void Game::Lose() {
    if (_state != States::Playing) return;
    if (player() && player()->character) player()->character->runSpeed = 0;
    setState(States::Lose);
}

void Game::MapLoaded() {
    if (onMapLoaded_.HasListeners()) onMapLoaded_.Invoke();
}

}  // namespace Orvane
