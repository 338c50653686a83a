// The in-game menu: give up and go home, or skip the level for a rewarded ad.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class MenuGame : public AMenu {
public:
    engine::Ref<engine::Button> bBack, bSkip;
    void Reflect(engine::Fields& f) override;
    void Start() override;
};

}  // namespace Orvane
