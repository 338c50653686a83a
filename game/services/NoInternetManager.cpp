/*
 * Keeps the no-connection screen in step with a cached online flag. CheckInternet refreshes the
 * flag from the forced setting or a throttled OS probe, then switches the screen only when the two
 * disagree. Retry expires the throttle before checking.
 */
#include "game/services/NoInternetManager.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/time/Time.hpp"
#include "game/core/GameTrace.hpp"
#include "game/services/ServiceOptions.hpp"

namespace Orvane {

bool NoInternetManager::DeviceOnline() { return engine::DeviceOnline(); }

void NoInternetManager::Reflect(engine::Fields& f) {
    f("screen", screen);
    f("bRetry", bRetry);
}

void NoInternetManager::Start() {
    if (bRetry) bRetry->AddListener(this, [this] { Retry(); });
}

void NoInternetManager::Retry() {
    // The clock is past -1, so the check below probes at once; a forced setting still wins.
    nextProbe_ = -1;
    CheckInternet();
    GameTrace::ConnectionRetry(online_);
}

void NoInternetManager::CheckInternet() {
    if (const std::optional<bool>& forced = context().Value<ServiceOptions>().forcedOnline) {
        online_ = *forced;
    } else if (engine::Time::unscaledTime >= nextProbe_) {
        online_ = DeviceOnline();  // called every frame: probe the OS once a second at most
        nextProbe_ = engine::Time::unscaledTime + 1.0;
    }
    // Active while online, or hidden while offline, is the mismatch; testing for it traces each
    // change once.
    if (screen && screen->activeSelf() == online_) {
        screen->SetActive(!online_);
        GameTrace::Overlay("noConnection", !online_);
    }
}

}  // namespace Orvane
