#include "game/menus/MenuLose.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void MenuLose::Reflect(engine::Fields& f) {
    f("bRetry", bRetry);
    f("bSkip", bSkip);
}

void MenuLose::Start() {
    if (bRetry)
        bRetry->AddListener(this, [this] {
            ovManager()->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
            ovManager()->adsManager()->ShowInterstitial([this] { game()->setState(Game::States::Home); }, -1, false);
        });
    if (bSkip)
        bSkip->AddListener(this, [this] {
            ovManager()->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
            ovManager()->adsManager()->ShowRewarded([this](bool earned) {
                if (earned) game()->Win();
            });
        });
}

}  // namespace Orvane
