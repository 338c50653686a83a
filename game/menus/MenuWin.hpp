// The win menu: the road of levels with the next unlock, and the way on to the next level.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class MenuWin : public AMenu {
public:
    engine::Ref<engine::Button> bNext;
    void Reflect(engine::Fields& f) override;
    void Start() override;
};

}  // namespace Orvane
