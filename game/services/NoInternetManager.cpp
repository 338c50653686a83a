#include "game/services/NoInternetManager.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"

namespace Orvane {

bool NoInternetManager::DeviceOnline() { return engine::DeviceOnline(); }

void NoInternetManager::CheckInternet() {
    if (forcedOnline) {
        online_ = *forcedOnline;
    } else if (engine::Time::unscaledTime >= nextProbe_) {
        online_ = DeviceOnline();  // called every frame: probe the OS once a second at most
        nextProbe_ = engine::Time::unscaledTime + 1.0;
    }
    if (screen && screen->activeSelf() == online_) screen->SetActive(!online_);
}

}  // namespace Orvane
