/*
 * Prints loading messages when their log category is on, and carries out at the next Update the
 * unload that UnloadUnusedAssets only requests.
 */
#include "game/core/AResourcesManager.hpp"

namespace Orvane {

void AResourcesManager::DebugLog(const std::string& message) const {
    if (activeLogCategory == 1) engine::Log::Info("[Halvion - Ressource Loader] {}", message);
}

void AResourcesManager::Update() {
    if (_needUnload) {
        // Several requests made before one Update end in a single unload.
        _needUnload = false;
        engine::Resources::UnloadUnused();
    }
}

}  // namespace Orvane
