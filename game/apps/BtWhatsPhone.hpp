// BtWhatsPhone: opens the phone's messaging screen.
#pragma once

#include "game/apps/BtApp.hpp"

namespace Orvane {

class BtWhatsPhone : public BtApp {
public:
    void Action() override;
};

}  // namespace Orvane
