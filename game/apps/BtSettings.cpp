/*
 * Adds one step to the shared press handling: it activates the player's settings screen, if
 * present.
 */
#include "game/apps/BtSettings.hpp"

#include "game/runner/Player.hpp"
#include "game/screens/ScreenSound.hpp"

namespace Orvane {

void BtSettings::Action() {
    BtApp::Action();
    ScreenSound::Pop(*this);
    if (player() && player()->screenSettings) player()->screenSettings->SetActive(true);
}

}  // namespace Orvane
