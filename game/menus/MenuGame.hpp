// The in-game menu: give up and go home, or skip the level for a rewarded ad.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
class Text;
}

namespace Orvane {

class MenuGame : public AMenu {
public:
    engine::Ref<engine::Button> bBack, bSkip;
    engine::Ref<engine::Text> tMapLevel;  // the level being played
    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;

private:
    bool FinishCrossed() const;
};

}  // namespace Orvane
