// GameContext: the one way a component reaches the game's shared objects. There is one per scene
// (a scene system, made on first use), so two games in one process each have their own.
// - Objects: the game, its progress and catalogues, the services root, the runner, the camera...
//   Each registers itself when created: the game's own pieces take the slot (Set), the catalogues
//   and the services root keep the first one (Register; a later one removes itself). A slot reads
//   as null once its object is gone.
// - Values: settings a floor owns and the app fills in before the scene is built (the services'
//   options from the command line), made on first use.
// - The building of a new map, an event a lower floor raises so that higher ones act (the state
//   change is the game's own event: Game.hpp says who hears it in which order). It is here so that
//   the runner and the camera can listen from their creation, before or after the game exists.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/event/Event.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Handle.hpp"
#include "engine/scene/Scene.hpp"

namespace Orvane {

class GameContext : public engine::SceneSystem {
public:
    static GameContext& Of(engine::Scene& scene);

    // Makes `object` the one of its type.
    template <typename T>
    void Set(T* object) {
        objects_[typeid(T)] = object ? object->handle() : engine::Handle{};
    }
    // Registers `object` as the one of its type; false (nothing changed) when a live one is there.
    template <typename T>
    bool Register(T* object) {
        engine::Handle& slot = objects_[typeid(T)];
        if (engine::HandleTable::Resolve(slot) && engine::HandleTable::Resolve(slot) != object) return false;
        slot = object ? object->handle() : engine::Handle{};
        return true;
    }
    // The registered object of that type, or null. T must be complete where this is used.
    template <typename T>
    T* Get() const {
        auto it = objects_.find(typeid(T));
        return it == objects_.end() ? nullptr : static_cast<T*>(engine::HandleTable::Resolve(it->second));
    }

    // The value of that type, made (value-initialised) on first use.
    template <typename T>
    T& Value() {
        std::shared_ptr<void>& v = values_[typeid(T)];
        if (!v) v = std::make_shared<T>();
        return *static_cast<T*>(v.get());
    }

    // Raised by a map's creation hook, before its objects are listed: the phone's apps wear down,
    // then the runner and the camera go back to the start, in this order (the camera frames the
    // runner where it now is), then the phone's screens forget the steps those resets undid.
    struct MapBuiltOrder {
        static constexpr int Apps = -10;
        static constexpr int Runner = 0;
        static constexpr int Camera = 10;
        static constexpr int Screens = 20;
    };
    engine::Event<>& onMapBuilt() { return onMapBuilt_; }

private:
    std::unordered_map<std::type_index, engine::Handle> objects_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> values_;
    engine::Event<> onMapBuilt_;
};

}  // namespace Orvane
