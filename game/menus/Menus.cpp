/*
 * Listens to the game's state changes and swaps the menu on screen to match. Each swap goes
 * through ShowOnly, which hides the menus before it displays one, so two are not left showing
 * together. Other menus reach it through Of to switch without a change of state.
 */
#include "game/menus/Menus.hpp"

#include "engine/scene/GameObject.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"

namespace Orvane {

Menus* Menus::Of(const Game& game) { return game.gameObject()->GetComponent<Menus>(); }

void Menus::Reflect(engine::Fields& f) {
    f("menuHome", menuHome);
    f("menuGame", menuGame);
    f("menuLose", menuLose);
    f("menuWin", menuWin);
    f("menuSkins", menuSkins);
}

// Registered at creation: the game's first state (home, at its first frame) already shows a menu.
void Menus::OnCreate() {
    OVBehaviour::OnCreate();
    // The order value places this listener among the game's other state listeners.
    if (Game* g = gameObject()->GetComponent<Game>())
        g->onStateChange().AddListener(this, Game::StateOrder::Menus, [this](Game::States s) { OnStateChanged(s); });
}

void Menus::HideAll() {
    if (menuHome) menuHome->Hide();
    if (menuGame) menuGame->Hide();
    if (menuLose) menuLose->Hide();
    if (menuWin) menuWin->Hide();
    if (menuSkins) menuSkins->Hide();
}

void Menus::ShowOnly(AMenu* menu) {
    // The wanted menu is hidden too, so one already on screen goes through Hide and Display again.
    HideAll();
    if (menu) menu->Display();
}

void Menus::OnStateChanged(Game::States s) {
    switch (s) {
        case Game::States::Home: ShowOnly(menuHome.get()); break;
        case Game::States::Playing: ShowOnly(menuGame.get()); break;
        case Game::States::Lose: ShowOnly(menuLose.get()); break;
        case Game::States::Win: ShowOnly(menuWin.get()); break;
        // None has no menu of its own and leaves the screen as it is.
        case Game::States::None: break;
    }
}

}  // namespace Orvane
