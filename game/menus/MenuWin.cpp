#include "game/menus/MenuWin.hpp"

#include "game/menus/MenuActions.hpp"

namespace Orvane {

void MenuWin::Reflect(engine::Fields& f) { f("bNext", bNext); }

// The road of levels and the unlock progress come with the course; this continues to the next level.
void MenuWin::Start() { MenuActions::GoToStateAfterAd(*this, bNext, Game::States::Home); }

}  // namespace Orvane
