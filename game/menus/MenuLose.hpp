// The lose menu: retry the same level, or skip it for a rewarded ad.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class MenuLose : public AMenu {
public:
    engine::Ref<engine::Button> bRetry, bSkip;
    void Reflect(engine::Fields& f) override;
    void Start() override;
};

}  // namespace Orvane
