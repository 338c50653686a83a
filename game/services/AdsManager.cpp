/*
 * Decides whether an ad may show, runs the house ad on screen, and hands control back to the
 * caller through a stored continuation. A request either answers at once or goes through Open,
 * which freezes the game; Update then counts down, and the countdown or CloseAd ends in Finish,
 * which thaws the game and runs the continuation. The value of showing_ drives all of this, and a
 * single ad at a time is the rule the saved time scale depends on.
 */
#include "game/services/AdsManager.hpp"

#include "engine/input/Input.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Strings.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include "game/core/GameTrace.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/services/OVManager.hpp"
#include "game/services/SoundManager.hpp"

namespace Orvane {

// Matches the whole word, case included. On an unknown word it returns false and leaves `out` as
// it was, so the caller's default survives.
bool ParseAdsPolicy(const std::string& text, AdsPolicy& out) {
    if (text == "house") out = AdsPolicy::House;
    else if (text == "reward") out = AdsPolicy::Reward;
    else if (text == "fail") out = AdsPolicy::Fail;
    else if (text == "none") out = AdsPolicy::None;
    else return false;
    return true;
}

void AdsManager::Reflect(engine::Fields& f) {
    f("pacing", pacing);
    f("interstitialLength", interstitialLength);
    f("rewardedLength", rewardedLength);
    f("adScreen", adScreen);
    f("bClose", bClose);
    f("tCountdown", tCountdown);
    f("tClose", tClose);
    f("closeText", closeText);
    f("closeEarlyText", closeEarlyText);
    f("noAdNotice", noAdNotice);
    f("noticeTime", noticeTime);
}

void AdsManager::Start() {
    if (bClose) bClose->AddListener(this, [this] { CloseAd(); });
    WatchRuns();
}

// The pacing counts the levels won and the seconds played, and remembers how the last run ended.
void AdsManager::WatchRuns() {
    Game* g = game();
    // The flag keeps a second call from subscribing twice.
    if (watchingRuns_ || !g) return;
    watchingRuns_ = true;
    // The stored level is the one still to be won: at level 5, four are won, which meets the
    // default firstAfterWins of 4.
    if (DataManager* data = dataManager()) pacing.levelsWon = data->GetLevel() - 1;
    g->onStateChange().AddListener(this, [this](Game::States s) {
        if (s == Game::States::Win) {
            // Told before the progress moves on: the level now won is the one stored.
            if (DataManager* data = dataManager()) pacing.levelsWon = std::max(pacing.levelsWon, data->GetLevel());
            pacing.RunEnded(true);
        } else if (s == Game::States::Lose) {
            pacing.RunEnded(false);
        }
    });
}

bool AdsManager::ShowInterstitial(std::function<void()> action, float, bool force) {
    // Forcing skips the pacing alone; the policy and an ad already on screen can still refuse.
    std::string_view held = force ? std::string_view{} : pacing.HeldBy();
    const AdsPolicy policy = context().Value<ServiceOptions>().ads;
    if (policy != AdsPolicy::House || IsInterstitialOrRewardedVisible() || !held.empty()) {
        if (held.empty()) GameTrace::Ad("interstitial", false, false);
        else GameTrace::AdHeld("interstitial", held);
        if (action) action();
        return false;
    }
    interstitialAction_ = std::move(action);
    // A forced ad is noted too, so it also pushes the next paced one back by the full spacing.
    pacing.Shown();
    Open(Showing::Interstitial, interstitialLength);
    GameTrace::Ad("interstitial", true, false);
    return true;
}

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
    const AdsPolicy policy = context().Value<ServiceOptions>().ads;
    // This policy grants the reward at once, with no ad screen and no pause.
    if (policy == AdsPolicy::Reward) {
        GameTrace::Ad("rewarded", true, true);
        if (action) action(true);
        return true;
    }
    if (policy != AdsPolicy::House || IsInterstitialOrRewardedVisible()) {
        GameTrace::Ad("rewarded", false, false);
        // A second tap while an ad is on screen needs no word; an ad that cannot come does.
        if (!IsInterstitialOrRewardedVisible()) ShowNoAdNotice();
        if (action) action(false);
        return false;
    }
    rewardedAction_ = std::move(action);
    Open(Showing::Rewarded, rewardedLength);
    return true;
}

// Call it only while nothing is showing. A second Open would save the time scale of 0 set by the
// first, and Finish would then restore 0 and leave the game frozen.
void AdsManager::Open(Showing kind, float length) {
    showing_ = kind;
    remaining_ = length;
    savedTimeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0;
    if (OVManager* ov = ovManager(); ov && ov->soundManager()) ov->soundManager()->PauseMusic();
    if (tClose) tClose->text = engine::Strings::Get(kind == Showing::Rewarded ? closeEarlyText : closeText);
    if (adScreen) adScreen->SetActive(true);
}

void AdsManager::ShowNoAdNotice() {
    if (!noAdNotice) return;
    noAdNotice->SetActive(true);
    GameTrace::AdNotice("no ad available");
    engine::Ref<engine::GameObject> notice = noAdNotice;
    // A hide still pending from an earlier notice would cut this one short: with 1.5 s each and a
    // second notice 1 s after the first, it would vanish after half a second.
    if (hideNotice_) StopRoutine(hideNotice_);
    hideNotice_ = InvokeCallback(noticeTime, [notice] {
        if (notice) notice->SetActive(false);
    }, true);
}

void AdsManager::Update() {
    if (playerAway_) {
        // A finger on the screen says the player is back, whatever the platform said last.
        engine::Input* input = engine::Input::current();
        if (!input || !input->anyPointerPressedThisFrame()) return;
        playerAway_ = false;
    }
    if (showing_ == Showing::Nothing) {
        Game* g = game();
        if (g && g->state() == Game::States::Playing) pacing.Played(engine::Time::unscaledDeltaTime);
        return;
    }
    // Unscaled time, because the time scale is 0 while an ad shows and a scaled countdown would
    // never move.
    remaining_ -= engine::Time::unscaledDeltaTime;
    if (tCountdown) {
        // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the time is up.
        int left = static_cast<int>(std::ceil(std::max(remaining_, 0.0f)));
        tCountdown->text = engine::Strings::Format(
            showing_ == Showing::Rewarded ? "ads.countdown.reward" : "ads.countdown.back", {{"seconds", left}});
    }
    if (remaining_ <= 0) Finish(true);
}

void AdsManager::CloseAd() {
    // An interstitial may be closed at any moment; a rewarded ad counts as watched only with no
    // time left. The test for Nothing keeps a stray press from restoring an old time scale.
    if (showing_ != Showing::Nothing) Finish(showing_ == Showing::Interstitial || remaining_ <= 0);
}

void AdsManager::Finish(bool watched) {
    Showing kind = showing_;
    showing_ = Showing::Nothing;
    remaining_ = 0;
    if (adScreen) adScreen->SetActive(false);
    // Time and music come back before the continuation runs.
    engine::Time::timeScale = savedTimeScale_;
    if (OVManager* ov = ovManager(); ov && ov->soundManager()) ov->soundManager()->ResumeMusic();
    if (kind == Showing::Interstitial) {
        // Moved out and cleared before the call, since the continuation may ask for another ad and
        // store a new action in the same member.
        auto action = std::move(interstitialAction_);
        interstitialAction_ = nullptr;
        if (action) action();
    } else if (kind == Showing::Rewarded) {
        GameTrace::Ad("rewarded", true, watched);
        auto action = std::move(rewardedAction_);
        rewardedAction_ = nullptr;
        if (action) action(watched);
    }
}

}  // namespace Orvane
