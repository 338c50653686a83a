// OVBehaviour: base of every game component. It reaches the six objects the whole game talks to
// through the game's context (so nobody searches the scene for them), and holds delayed actions and
// the screen scale.
#pragma once

#include <functional>

#include "engine/scene/Component.hpp"
#include "engine/scene/Handle.hpp"

namespace Orvane {

class Game;
class DataManager;
class ResourcesManager;
class OVManager;
class Player;
class Cam;
class GameContext;

class OVBehaviour : public engine::Component {
public:
    // The context of this component's game (its scene's).
    GameContext& context() const;
    // The context's objects: null while none is registered or it is gone. Each is defined beside
    // its class, so only code that links that class can use it.
    Game* game() const;
    DataManager* dataManager() const;
    ResourcesManager* resourcesManager() const;
    OVManager* ovManager() const;
    Player* player() const;
    Cam* cam() const;

    // Runs `lambda` once after `delay` seconds (real ones when unscaledTime); the sequence belongs
    // to this component and dies with it.
    engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaledTime = false);
    static float ScreenScaleW();
    static float ScreenScaleH();

    void OnCreate() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    virtual void OnDestroyNotQuitting() {}

protected:
    bool isQuitting = false;

    // Registers this component as the one of its type in the context; a later one of the same
    // type removes its whole object and gets false (the first one stays registered).
    template <typename T>
    bool RegisterUnique(T* self);
    // Reads a handle as the type it was taken from; null once its object is gone.
    template <typename T>
    static T* Slot(engine::Handle h) {
        return static_cast<T*>(engine::HandleTable::Resolve(h));
    }
};

}  // namespace Orvane

#include "game/core/GameContext.hpp"

template <typename T>
bool Orvane::OVBehaviour::RegisterUnique(T* self) {
    if (context().Register(self)) return true;
    scene()->Destroy(gameObject());
    return false;
}
