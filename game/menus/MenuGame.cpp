/*
 * Wires the in-run menu: the back button offers an interstitial and then returns to Home, and the
 * skip button is bound by MenuActions to a rewarded win. Listeners are bound once in Start, while
 * the level caption is rewritten on each enable because the level can change between runs.
 */
#include "game/menus/MenuGame.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/menus/MenuActions.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane {

void MenuGame::Reflect(engine::Fields& f) {
    f("bBack", bBack);
    f("bSkip", bSkip);
    f("tMapLevel", tMapLevel);
}

void MenuGame::OnEnable() { MenuActions::ShowLevel(*this, tMapLevel); }

void MenuGame::Start() {
    // Back abandons the run: the runner stops first, and Home rebuilds the same level.
    if (bBack)
        bBack->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            ovManager()->adsManager()->ShowInterstitial(
                [this] {
                    // Player and character are looked up when the ad callback runs, not at the
                    // click, and either may be absent.
                    if (player() && player()->character) player()->character->runSpeed = 0;
                    game()->setState(Game::States::Home);
                },
                -1, false);
        });
    MenuActions::WinForReward(*this, bSkip);
}

}  // namespace Orvane
