#include "game/core/GameTrace.hpp"
#include "game/menus/MenuGame.hpp"

#include "engine/app/Trace.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Map.hpp"
#include "game/course/End.hpp"
#include "game/menus/MenuActions.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane {

void MenuGame::Reflect(engine::Fields& f) {
    f("bBack", bBack);
    f("bSkip", bSkip);
    f("tMapLevel", tMapLevel);
}

bool MenuGame::FinishCrossed() const {
    Map* m = game() ? game()->map() : nullptr;
    End* end = m ? m->gameObject()->GetComponentInChildren<End>(true) : nullptr;
    return end && end->counting();
}

void MenuGame::OnEnable() { MenuActions::ShowLevel(*this, tMapLevel); }

void MenuGame::Start() {
    // Back abandons the run: the runner stops first, and Home rebuilds the same level. Past the
    // finish line the level is won already: Back ends the finish run and keeps the win.
    if (bBack)
        bBack->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            if (FinishCrossed()) {
                GameTrace::FinishRunEnded("home");
                game()->Win();
                return;
            }
            ovManager()->adsManager()->ShowInterstitial(
                [this] {
                    if (player() && player()->character) player()->character->runSpeed = 0;
                    game()->setState(Game::States::Home);
                },
                -1, false);
        });
    MenuActions::WinForReward(*this, bSkip);
}

}  // namespace Orvane
