/*
 * Runs the shared app action, sounds a pop, then activates the player's screen object if set.
 */
#include "game/apps/BtWhatsPhone.hpp"

#include "game/runner/Player.hpp"
#include "game/screens/ScreenSound.hpp"

namespace Orvane {

void BtWhatsPhone::Action() {
    BtApp::Action();
    ScreenSound::Pop(*this);
    if (player() && player()->screenWhatsPhone) player()->screenWhatsPhone->SetActive(true);
}

}  // namespace Orvane
