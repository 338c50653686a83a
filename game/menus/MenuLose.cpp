#include "game/menus/MenuLose.hpp"

#include "engine/ui/Button.hpp"
#include "game/menus/MenuActions.hpp"

namespace Orvane {

void MenuLose::Reflect(engine::Fields& f) {
    f("bRetry", bRetry);
    f("bSkip", bSkip);
}

// Retry goes home, where the same level is built again; skip wins it for a rewarded ad.
void MenuLose::Start() {
    MenuActions::GoToStateAfterAd(*this, bRetry, Game::States::Home);
    MenuActions::WinForReward(*this, bSkip);
}

}  // namespace Orvane
