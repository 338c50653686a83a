#include "game/core/OVBehaviour.hpp"

#include "engine/platform/Platform.hpp"

namespace Orvane {

void OVBehaviour::OnCreate() {
    // The services root may not exist yet; the next component created tries again.
    if (!engine::HandleTable::Resolve(OVMANAGER) && engine::HandleTable::Resolve(servicesRootInstance))
        OVMANAGER = servicesRootInstance;
}

void OVBehaviour::OnApplicationQuit() { isQuitting = true; }

void OVBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

engine::RoutineHandle OVBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaledTime) {
    // Disabling the component does not cancel it: components are disabled with calls pending.
    return InvokeUntilDeactivated(delay, std::move(lambda), unscaledTime);
}

float OVBehaviour::ScreenScaleW() { return static_cast<float>(engine::Screen::width) / 1248.0f; }
float OVBehaviour::ScreenScaleH() { return static_cast<float>(engine::Screen::height) / 2688.0f; }

}  // namespace Orvane
