// BtSettings: opens the phone's settings screen (size and speed of the run).
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtSettings : public BtApp {
public:
    void Action() override;
};

}  // namespace Orvane
