// OVBehaviour: base of every game component. It holds the registry of the six objects the whole
// game talks to (so nobody searches the scene for them), delayed actions and the screen scale.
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

class OVBehaviour : public engine::Component {
public:
    // Registry accessors: null while the slot is empty or its object is gone. Each is defined
    // beside its class, so only code that links that class can use it.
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

    // The services root publishes itself here when it is created.
    static inline engine::Handle servicesRootInstance;

protected:
    bool isQuitting = false;

    // Each registered class passes itself (`setGame(this)` in Game's creation hook).
    void setGame(OVBehaviour* g) { GAME = SlotOf(g); }
    void setDataManager(OVBehaviour* d) { DATAMANAGER = SlotOf(d); }
    void setResourcesManager(OVBehaviour* r) { RESOURCESMANAGER = SlotOf(r); }
    void setPlayer(OVBehaviour* p) { PLAYER = SlotOf(p); }
    void setCam(OVBehaviour* c) { CAM = SlotOf(c); }
    static engine::Handle SlotOf(OVBehaviour* b) { return b ? b->handle() : engine::Handle{}; }
    // Reads a slot as the registered type; used by the accessors defined beside each class.
    template <typename T>
    static T* Slot(engine::Handle h) {
        return static_cast<T*>(engine::HandleTable::Resolve(h));
    }

    static inline engine::Handle GAME, DATAMANAGER, RESOURCESMANAGER, OVMANAGER, PLAYER, CAM;
};

}  // namespace Orvane
