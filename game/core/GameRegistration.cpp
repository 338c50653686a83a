/*
 * Registers DataManager with the engine's component registry under its class name, as a string.
 */
#include "game/core/GameRegistration.hpp"

#include "engine/scene/ComponentRegistry.hpp"
#include "game/core/DataManager.hpp"

namespace Orvane {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<DataManager>("DataManager");
}

}  // namespace Orvane
