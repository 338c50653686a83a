/*
 * Finds the scene's context or adds it on first request, so later calls get the same one.
 */
#include "game/core/GameContext.hpp"

namespace Orvane {

GameContext& GameContext::Of(engine::Scene& scene) {
    if (auto* context = scene.GetSystem<GameContext>()) return *context;
    return *scene.AddSystem(std::make_unique<GameContext>());
}

}  // namespace Orvane
