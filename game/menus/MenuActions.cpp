/*
 * Binds behaviour shared by several menus to their buttons. A bound click plays the pop sound,
 * opens an ad through the ads manager, and leaves the real action to the ad's callback, so the
 * state changes or the level is won only when that callback runs.
 */
#include "game/menus/MenuActions.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/DataManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void MenuActions::PopSound(OVBehaviour& menu) {
    if (OVManager* ov = menu.ovManager(); ov && ov->soundManager())
        ov->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
}

void MenuActions::ShowLevel(OVBehaviour& menu, engine::Ref<engine::Text>& text) {
    if (!text || !menu.dataManager()) return;
    text->text = LevelCaption(menu.dataManager()->GetLevel());
}

void MenuActions::GoToStateAfterAd(OVBehaviour& menu, engine::Ref<engine::Button>& button, Game::States state) {
    if (!button) return;
    // The listener keeps the menu's address and uses it again when the ad ends, so the menu must
    // still exist then.
    OVBehaviour* m = &menu;
    button->AddListener(m, [m, state] {
        PopSound(*m);
        m->ovManager()->adsManager()->ShowInterstitial([m, state] { m->game()->setState(state); }, -1, false);
    });
}

void MenuActions::WinForReward(OVBehaviour& menu, engine::Ref<engine::Button>& button) {
    if (!button) return;
    OVBehaviour* m = &menu;
    button->AddListener(m, [m] {
        PopSound(*m);
        m->ovManager()->adsManager()->ShowRewarded([m](bool earned) {
            if (earned) m->game()->Win();
        });
    });
}

}  // namespace Orvane
