// Game: the flow of play. Which of the five states the game is in and which map is built. Every
// reaction to a state change is a listener of onStateChange, each at its place in StateOrder.
#pragma once

#include "engine/event/Event.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Map;

class Game : public OVBehaviour {
public:
    enum class States { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };
    using StateChangeEvent = engine::Event<States>;
    static const char* StateName(States s);

    States state() const { return _state; }
    // Who hears a state change, in this order (lower first; listeners at one place run in the
    // order they subscribed). A transition's effects keep this order for players and traces alike.
    struct StateOrder {
        static constexpr int RunnerStops = -10;  // Player: on Win and Lose the runner halts first
        static constexpr int Components = 0;     // each component's own reaction (the default place):
                                                 // the runner, helpers, the end, calls, the bonus offer
        static constexpr int Trace = 10;         // Game: the "state" trace line
        static constexpr int Services = 20;      // OVManager: the analytics hear of a level's start and end
        static constexpr int Progress = 30;      // Game: a win stores the next level, forgets the retry's map
        static constexpr int Menus = 40;         // Menus: every menu hidden, then the state's own one shown
        static constexpr int Map = 50;           // Game: home builds the map of the stored level
    };

    // Runs the transition: every listener in StateOrder, then the app hears the state's name.
    // Setting the current state again does nothing.
    void setState(States v);

    StateChangeEvent& onStateChange() { return onStateChange_; }
    engine::Event<>& onMapLoaded() { return onMapLoaded_; }

    Map* map() const;
    void setMap(Map* m);

    void Reset();
    void Win();
    void Lose();
    void MapLoaded();

    // Experiment switches, fixed in this build.
    static constexpr bool ABEasierV2() { return false; }
    static constexpr bool ABHarder() { return true; }
    static constexpr bool ABUnlockRoad() { return true; }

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
