// Escape (or a phone's back key) on the desktop: closes the settings, leaves the skins menu,
// presses the current menu's way back, and quits from the home menu.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class BackKey : public OVBehaviour {
public:
    void Update() override;
    // What one press of the key does now (tests call it directly).
    void Back();
};

}  // namespace Orvane
