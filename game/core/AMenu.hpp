// AMenu: base of the five menus; the game shows one at a time.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class AMenu : public OVBehaviour {
public:
    virtual void Display();
    virtual void Hide();

protected:
    AMenu() = default;
};

}  // namespace Orvane
