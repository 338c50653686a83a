/*
 * Turns a press of Escape into one action, chosen by what lies on top. Back tries an ad, the
 * settings and the skins menu in that order and stops at the first one showing; only then does the
 * game's state decide.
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
#include "game/menus/Menus.hpp"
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
    // An ad on show swallows the press, so nothing behind it reacts.
    if (ov && ov->adsManager() && ov->adsManager()->IsInterstitialOrRewardedVisible()) return;
    if (ov && ov->settingManager() && ov->settingManager()->visible()) {
        ov->settingManager()->Hide();
        return;
    }
    Game* g = game();
    Menus* m = g ? Menus::Of(*g) : nullptr;
    if (!m) return;
    // The switch below knows only the game's state, so an open skins menu has to be caught before
    // it.
    if (m->menuSkins && m->menuSkins->gameObject()->activeSelf()) {
        m->ShowOnly(m->menuHome.get());
        return;
    }
    // Pressing the menu's own button runs the same handlers as a tap; one that isn't interactable
    // ignores the key too.
    auto press = [](engine::Ref<engine::Button>& b) {
        if (b && b->interactable()) b->Press();
    };
    switch (g->state()) {
        case Game::States::Playing:
            if (m->menuGame) press(m->menuGame->bBack);
            break;
        case Game::States::Lose:
            if (m->menuLose) press(m->menuLose->bRetry);
            break;
        case Game::States::Win:
            // Forward, never back: once the road is on show its continue button is the way on.
            if (m->menuWin) press(m->menuWin->unlockTree && m->menuWin->unlockTree->activeSelf() ? m->menuWin->bNext2
                                                                                                : m->menuWin->bNext);
            break;
        default:
            // Any state without a case of its own lands here and quits.
            if (engine::App* app = engine::App::current()) app->RequestQuit();
    }
}

}  // namespace Orvane
