// Menus: the five menus beside the game (on its object), and which one is on screen. On every state
// change every menu hides and the state's own one shows (Home, Playing, Lose, Win); the skins menu
// is opened from home.
#pragma once

#include "engine/scene/Ref.hpp"
#include "game/core/Game.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class AMenu;
class MenuHome;
class MenuGame;
class MenuLose;
class MenuWin;
class MenuSkins;

class Menus : public OVBehaviour {
public:
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<MenuSkins> menuSkins;

    // The menus of that game (the main scene puts them on the game's object), or null.
    static Menus* Of(const Game& game);

    void HideAll();
    // Every menu hidden, then `menu` shown (nothing for null).
    void ShowOnly(AMenu* menu);

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void OnStateChanged(Game::States s);
};

}  // namespace Orvane
