// Advertising: interstitials (paced) and rewarded ads (the reward only when watched to the end).
// The house provider shows the game's own full-screen ad; while any ad is on screen the time scale
// is 0 and the music paused, both restored before the continuation runs.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Ref.hpp"
#include "game/core/OVBehaviour.hpp"
#include "game/services/ServiceOptions.hpp"
#include "game/services/InterstitialPacing.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Orvane {

class AdsManager : public OVBehaviour {
public:
    InterstitialPacing pacing;  // when an interstitial may come
    float interstitialLength = 3;    // how long the house interstitial stays
    float rewardedLength = 5;        // how long a house rewarded ad must be watched
    engine::Ref<engine::GameObject> adScreen;  // the house ad's full-screen view
    engine::Ref<engine::Button> bClose;         // closes it (early for a rewarded ad: no reward)
    engine::Ref<engine::Text> tCountdown;       // what is left to watch
    engine::Ref<engine::Text> tClose;           // the close button's label: warns on a rewarded ad
    std::string closeText = "ads.close";  // string table keys
    std::string closeEarlyText = "ads.close.early";
    engine::Ref<engine::GameObject> noAdNotice;  // "no ad available" for a moment, instead of nothing
    float noticeTime = 1.5f;                    // seconds of real time

    // `action` runs exactly once: at once (false) when nothing is shown, else after it closes.
    bool ShowInterstitial(std::function<void()> action, float delai = -1, bool force = false);
    // `action(true)` only when the rewarded ad was watched to the end.
    bool ShowRewarded(std::function<void(bool)> action);
    bool IsInterstitialOrRewardedVisible() const { return showing_ != Showing::Nothing; }

    // The house ad's close button; closing a rewarded ad early forfeits the reward.
    void CloseAd();
    // Seconds the house ad has left (for its countdown label).
    float remaining() const { return remaining_; }
    bool showingRewarded() const { return showing_ == Showing::Rewarded; }
    // While the player is away (the window or the page lost them) an ad on screen waits: nobody
    // watches it, so it neither runs out nor earns its reward, and no play time is counted. A press
    // on the screen brings the player back too.
    void setPlayerAway(bool away) { playerAway_ = away; }

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    enum class Showing { Nothing, Interstitial, Rewarded };
    void Open(Showing kind, float length);
    void Finish(bool watched);
    void ShowNoAdNotice();

    void WatchRuns();

    Showing showing_ = Showing::Nothing;
    bool watchingRuns_ = false;
    bool playerAway_ = false;
    float remaining_ = 0;
    float savedTimeScale_ = 1;
    std::function<void()> interstitialAction_;
    std::function<void(bool)> rewardedAction_;
    engine::RoutineHandle hideNotice_;
};

}  // namespace Orvane
