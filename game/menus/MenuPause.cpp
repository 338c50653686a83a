/*
 * Freezes a run by setting the global time scale to 0, and puts the old scale back on the continue
 * tap or when the game leaves Playing. OnPlatformEvents turns a lost focus or a frame gap into a
 * Pause and passes focus changes on to the ads. Pause and Resume share paused_ and
 * savedTimeScale_, and both return early when there is nothing to change, so repeated events have
 * no further effect.
 */
#include "game/menus/MenuPause.hpp"

#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/menus/MenuActions.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/OVManager.hpp"

namespace Orvane {

void MenuPause::Reflect(engine::Fields& f) {
    f("screen", screen);
    f("bContinue", bContinue);
}

void MenuPause::OnCreate() {
    OVBehaviour::OnCreate();
    if (screen) screen->SetActive(false);
    // A run that ends while paused (the back key leaves it) takes the pause with it.
    if (game())
        game()->onStateChange().AddListener(this, [this](Game::States s) {
            // Otherwise the time scale would stay at 0 and the pause screen would stay up over the
            // next state's menu.
            if (paused_ && s != Game::States::Playing) Resume();
        });
}

void MenuPause::Start() {
    if (bContinue)
        bContinue->AddListener(this, [this] {
            MenuActions::PopSound(*this);
            Resume();
        });
}

void MenuPause::OnPlatformEvents(const std::vector<engine::PlatformEvent>& events) {
    using T = engine::PlatformEvent::Type;
    OVManager* ov = ovManager();
    AdsManager* ads = ov ? ov->adsManager() : nullptr;
    for (const engine::PlatformEvent& e : events) {
        if (e.type == T::FocusLost) {
            if (ads) ads->setPlayerAway(true);
            Pause("focus");
        } else if (e.type == T::FocusGained) {
            // Focus coming back tells only the ads; the run stays paused until the tap.
            if (ads) ads->setPlayerAway(false);
        } else if (e.type == T::FrameGap) {
            Pause("gap");
        }
    }
}

void MenuPause::Pause(const char* why) {
    if (paused_ || !game() || game()->state() != Game::States::Playing) return;
    // An ad on screen holds the time itself and gives it back when it closes.
    OVManager* ov = ovManager();
    if (ov && ov->adsManager() && ov->adsManager()->IsInterstitialOrRewardedVisible()) return;
    paused_ = true;
    // Saved before it is zeroed. The paused_ test above keeps a second pause from saving the 0,
    // which Resume would then put back.
    savedTimeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    if (screen) screen->SetActive(true);
    GameTrace::Pause(why);
}

void MenuPause::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::timeScale = savedTimeScale_;
    if (screen) screen->SetActive(false);
    GameTrace::Resume();
}

}  // namespace Orvane
