/*
 * Supplies the shared base behaviour of game components. The quit notice sets a flag that
 * OnDestroy reads, so OnDestroyNotQuitting runs for objects removed during play but not once the
 * application is quitting.
 */
#include "game/core/OVBehaviour.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/GameContext.hpp"

namespace Orvane {

GameContext& OVBehaviour::context() const { return GameContext::Of(*scene()); }

void OVBehaviour::OnCreate() {}

void OVBehaviour::OnApplicationQuit() { isQuitting = true; }

void OVBehaviour::OnDestroy() {
    if (!isQuitting) OnDestroyNotQuitting();
}

engine::RoutineHandle OVBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaledTime) {
    // Disabling the component does not cancel it: components are disabled with calls pending.
    return InvokeUntilDeactivated(delay, std::move(lambda), unscaledTime);
}

// Width relative to 1248: a screen 624 wide gives 0.5.
float OVBehaviour::ScreenScaleW() { return static_cast<float>(engine::Screen::width) / 1248.0f; }
float OVBehaviour::ScreenScaleH() { return static_cast<float>(engine::Screen::height) / 2688.0f; }

}  // namespace Orvane
