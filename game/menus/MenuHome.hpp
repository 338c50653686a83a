// The home menu: play, settings, the battery upgrade for a rewarded ad, and the skins.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Orvane {

class MenuHome : public AMenu {
public:
    engine::Ref<engine::Button> bPlay, bSetting, bBatteryUp, bSkins;
    engine::Ref<engine::Image> iBattery;
    engine::Ref<engine::Text> tLevel;
    engine::Ref<engine::Text> tMapLevel;  // the level to be played

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void IncreaseBatteryLevel();
    // The battery and map level labels, in the current language.
    void ShowLabels();
    static std::string LevelLabel(int level);
};

}  // namespace Orvane
