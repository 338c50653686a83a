#include "game/menus/MenuGame.hpp"

#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

void MenuGame::Reflect(engine::Fields& f) {
    f("bBack", bBack);
    f("bSkip", bSkip);
}

void MenuGame::Start() {
    if (bBack)
        bBack->AddListener(this, [this] {
            ovManager()->soundManager()->PlayEffect("UIPop", 1.0f, "", 0.03f);
            ovManager()->adsManager()->ShowInterstitial(
                [this] {
                    if (player() && player()->character) player()->character->runSpeed = 0;
                    game()->setState(Game::States::Home);
                },
                -1, false);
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
