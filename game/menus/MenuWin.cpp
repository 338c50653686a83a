#include "game/menus/MenuWin.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void MenuWin::Reflect(engine::Fields& f) { f("bNext", bNext); }

// The road of levels and the unlock progress come with the course; this continues to the next level.
void MenuWin::Start() {
    if (bNext)
        bNext->AddListener(this, [this] {
            ovManager()->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
            ovManager()->adsManager()->ShowInterstitial([this] { game()->setState(Game::States::Home); }, -1, false);
        });
}

}  // namespace Orvane
