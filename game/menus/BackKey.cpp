/*
 * Turns one Escape press into a single action by testing in a fixed order: a visible ad, then the
 * settings, then the skins menu, then the game state. The first match ends the call, so one press
 * does not close two layers. During a run, a loss or a win it presses the menu's own button, so
 * the listeners bound there do the work.
 */
#include "game/menus/BackKey.hpp"

#include "engine/app/App.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SettingManager.hpp"

namespace Orvane {

void BackKey::Update() {
    engine::Input* input = engine::Input::current();
    if (input && input->GetKeyDown(engine::KeyCode::Escape)) Back();
}

void BackKey::Back() {
    OVManager* ov = ovManager();
    if (ov && ov->adsManager() && ov->adsManager()->IsInterstitialOrRewardedVisible()) return;
    if (ov && ov->settingManager() && ov->settingManager()->visible()) {
        ov->settingManager()->Hide();
        return;
    }
    Game* g = game();
    if (!g) return;
    // Opening the skins menu sets no game state, so it is tested before the switch, which would
    // otherwise act on the state underneath.
    if (g->menuSkins && g->menuSkins->gameObject()->activeSelf()) {
        g->HideAllMenus();
        if (g->menuHome) g->menuHome->Display();
        return;
    }
    // A disabled button ignores the key too: while MenuWin's road animates, bNext2 is off and
    // Escape does nothing.
    auto press = [](engine::Ref<engine::Button>& b) {
        if (b && b->interactable()) b->Press();
    };
    switch (g->state()) {
        case Game::States::Playing:
            if (g->menuGame) press(g->menuGame->bBack);
            break;
        case Game::States::Lose:
            if (g->menuLose) press(g->menuLose->bRetry);
            break;
        case Game::States::Win:
            // Forward, never back: once the road is on show its continue button is the way on.
            if (g->menuWin) press(g->menuWin->unlockTree && g->menuWin->unlockTree->activeSelf() ? g->menuWin->bNext2
                                                                                                : g->menuWin->bNext);
            break;
        default:
            if (engine::App* app = engine::App::current()) app->RequestQuit();
    }
}

}  // namespace Orvane
