// The skins menu: browse the phones, select an unlocked one, unlock a locked one for a rewarded ad,
// or go back home wearing the phone worn before.
#pragma once

#include "engine/math/Vec.hpp"
#include "engine/scene/Ref.hpp"
#include "game/core/AMenu.hpp"

namespace engine {
class Button;
}

namespace Orvane {

class MenuSkins : public AMenu {
public:
    engine::Ref<engine::Button> bPrevious, bNext, bSelect, bBack;
    // The string table key of the select button's text for an unlocked phone.
    static constexpr const char* kSelectKey = "skins.select";
    engine::Color unlockedColor{0.141f, 0.525f, 0.251f, 1};  // deep enough for the white label
    engine::Color lockedColor{0.408f, 0.459f, 0.557f, 1};

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnEnable() override;
    // However the menu is left (select, back key), the phone wears its worn skin again.
    void OnDisable() override;
    void NavigateSkins(int n);
    int current() const { return current_; }

private:
    void SelectSkin();
    void Back();
    void ShowSelectable(bool unlocked);
    int current_ = 0;
};

}  // namespace Orvane
