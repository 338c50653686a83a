// The pause screen: a run the player was away from waits behind "Tap to continue". The player is
// away when the platform says so (the window lost focus, the page was hidden or covered by a
// screen of its own) or when no frame came for a while (App::kFrameGap); either way no game time
// passes from then until the tap. Only a run in progress pauses: a menu has nothing to lose.
// An ad on screen holds the time itself, and waits for the player too (the ads are told when the
// player goes and comes back).
//   trace: {"event":"pause","why":"focus"|"gap"}  {"event":"resume"}
#pragma once

#include <vector>

#include "engine/platform/Platform.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Orvane {

class MenuPause : public OVBehaviour {
public:
    engine::Ref<engine::GameObject> screen;  // shown while paused
    engine::Ref<engine::Button> bContinue;   // covers the screen: any tap continues

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;
    void Start() override;

    // The frame's platform events, before the frame steps (so the frame that brings the news of
    // the absence already runs no game time).
    void OnPlatformEvents(const std::vector<engine::PlatformEvent>& events);
    void Pause(const char* why);
    void Resume();
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    float savedTimeScale_ = 1;
};

}  // namespace Orvane
