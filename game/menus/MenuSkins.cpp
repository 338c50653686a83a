/*
 * Steps current_ through the skin list, switching models so that the browsed one shows, and
 * rebuilds the select button for each skin. Browsing stores nothing: only SelectSkin writes the
 * current skin, either from a tap on an unlocked skin or after a rewarded ad has unlocked it.
 * Select and back both end in Menus::ShowOnly, and OnDisable then brings the worn skin back into
 * view.
 */
#include "game/menus/MenuSkins.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/SkinManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane {

void MenuSkins::Reflect(engine::Fields& f) {
    f("bPrevious", bPrevious);
    f("bNext", bNext);
    f("bSelect", bSelect);
    f("bBack", bBack);
    f("unlockedColor", unlockedColor);
    f("lockedColor", lockedColor);
}

void MenuSkins::Start() {
    if (bPrevious) bPrevious->AddListener(this, [this] { NavigateSkins(-1); });
    if (bNext) bNext->AddListener(this, [this] { NavigateSkins(1); });
    if (bBack) bBack->AddListener(this, [this] { Back(); });
}

void MenuSkins::OnEnable() {
    if (!dataManager()) return;
    // Browsing starts from the worn skin, which is shown as selectable without asking whether it
    // is unlocked.
    current_ = dataManager()->GetCurrentSkin();
    if (SkinManager* skins = context().Get<SkinManager>()) skins->ShowWorn();
    ShowSelectable(true);
    GameTrace::SkinOnShow("shown", current_, false);
}

void MenuSkins::OnDisable() {
    if (SkinManager* skins = context().Get<SkinManager>(); skins && dataManager()) skins->ShowWorn();
}

// Text, lock, colour and click handler of the select button for the skin on show.
void MenuSkins::ShowSelectable(bool unlocked) {
    if (!bSelect) return;
    engine::Button& b = *bSelect;
    // One button both selects and unlocks, so its handler is replaced for each skin. Without the
    // removal every skin browsed before would leave its handler behind, and one tap would run them
    // all.
    b.onClick.RemoveAllListeners();
    if (auto* label = b.gameObject()->GetComponentInChildren<engine::Text>(true)) {
        label->key = unlocked ? kSelectKey : "";  // keyed, so a change of language re-labels it
        label->text = unlocked ? engine::Strings::Get(kSelectKey) : "";
    }
    // The lock is found by position, as the button's second child, so the order of the children
    // matters.
    if (b.transform()->childCount() > 1) b.transform()->GetChild(1)->gameObject()->SetActive(!unlocked);
    if (auto* image = b.gameObject()->GetComponent<engine::Image>()) image->color = unlocked ? unlockedColor : lockedColor;
    b.setInteractable(true);
    if (unlocked) {
        b.AddListener(this, [this] { SelectSkin(); });
    } else {
        b.AddListener(this, [this] {
            // An ad closed without the reward changes nothing. An earned one unlocks the skin
            // first, then wears it and goes home through SelectSkin.
            ovManager()->adsManager()->ShowRewarded([this](bool earned) {
                if (!earned) return;
                dataManager()->UnlockSkin(current_, true);
                SelectSkin();
            });
        });
    }
}

void MenuSkins::NavigateSkins(int n) {
    SkinManager* skins = context().Get<SkinManager>();
    if (!skins || skins->skinsData.empty()) return;
    auto& data = skins->skinsData;
    int count = static_cast<int>(data.size());
    // An index outside the list falls back to 0 before it is used to reach a model.
    if (current_ < 0 || current_ >= count) current_ = 0;
    if (data[current_].modelRef) data[current_].modelRef->SetActive(false);
    // The sign of n alone counts, so each call moves one skin and wraps at the ends: with 5 skins,
    // next from 4 gives 5 and becomes 0, previous from 0 gives -1 and becomes 4.
    current_ += n >= 0 ? 1 : -1;
    if (current_ > count - 1) current_ = 0;
    else if (current_ < 0) current_ = count - 1;
    if (data[current_].modelRef) data[current_].modelRef->SetActive(true);
    const bool unlocked = dataManager()->IsSkinUnlocked(current_);
    ShowSelectable(unlocked);
    GameTrace::SkinOnShow("browse", current_, !unlocked);
}

void MenuSkins::SelectSkin() {
    // Stored before the menus switch, because leaving this menu shows whichever skin is worn by
    // then.
    dataManager()->SetCurrentSkin(current_);
    GameTrace::Skins("select", current_);
    if (Menus* menus = Menus::Of(*game())) menus->ShowOnly(menus->menuHome.get());
}

// Nothing stored: leaving the menu puts the worn phone back on (OnDisable).
void MenuSkins::Back() {
    GameTrace::Skins("back", dataManager()->GetCurrentSkin());
    if (Menus* menus = Menus::Of(*game())) menus->ShowOnly(menus->menuHome.get());
}

}  // namespace Orvane
