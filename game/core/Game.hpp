// Game: the flow of play. Which of the five states the game is in, which menu is on screen,
// which map is built, and when the services hear of a level's start and end.
#pragma once

#include "engine/event/Event.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;
class MenuSkins;
class Map;

class Game : public OVBehaviour {
public:
    enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };
    using StateChangeEvent = engine::Event<States>;
    static const char* StateName(States s);

    States state() const { return _state; }
    // Runs the transition: listeners first, then the services report, the menus and, on Home,
    // the map rebuild. Setting the current state again does nothing.
    void setState(States v);

    StateChangeEvent& onStateChange() { return onStateChange_; }
    engine::Event<>& onMapLoaded() { return onMapLoaded_; }

    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<MenuSkins> menuSkins;

    Map* map() const;
    void setMap(Map* m);

    void HideAllMenus();
    void Reset();
    void Win();
    void Lose();
    void MapLoaded();

    // Experiment switches, fixed in this build.
    static constexpr bool ABEasierV2() { return false; }
    static constexpr bool ABHarder() { return true; }
    static constexpr bool ABUnlockRoad() { return true; }

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;

private:
    States _state = States::None;
    StateChangeEvent onStateChange_;
    engine::Event<> onMapLoaded_;
    engine::Handle map_;
};

}  // namespace Orvane

template <>
struct engine::EnumTraits<Orvane::Game::States> {
    static const EnumInfo& Info() {
        static const EnumInfo info{"States", {{"None", 0}, {"Home", 1}, {"Playing", 2}, {"Lose", 3}, {"Win", 4}}};
        return info;
    }
};
