#include "game/autoplay/Autoplayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/WidgetTap.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Random.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/Game.hpp"
#include "game/core/GameTrace.hpp"
#include "game/menus/MenuPause.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/SteerFrame.hpp"

namespace Orvane::Autoplay {

namespace {
// A player's pace through the menus (seconds after a screen shows).
constexpr double kMenuPause = 0.4;
// How long a tap on an app that is not ready yet is tried again.
constexpr double kRetapFor = 0.15;

// The human plans its lanes for its hand; every other player's hand is where it wants at once.
float LineUpFor(const Profile& p) { return p.mode == Mode::Human ? p.lineUpFor : 0; }
float LateralPace(const Profile& p) { return p.mode == Mode::Human ? HandPace(p) : 0; }
// How early the human means a tap that must get there first: its spread twice over.
double SafeEarly(const Profile& p) { return 2.0 * p.tapError; }
bool MeantEarly(const std::string& app) {
    const AppFacts* k = Know(app);
    return k && (k->use == AppUse::DestroyAhead || k->use == AppUse::ClearAll || k->use == AppUse::Burst);
}
}  // namespace

Autoplayer::Autoplayer(engine::Scene& scene, Profile profile)
    : scene_(scene),
      profile_(std::move(profile)),
      bot_(profile_),
      steerBot_(profile_, LineUpFor(profile_), LateralPace(profile_)),
      dice_(DiceStart(profile_.seed)) {}

uint64_t Autoplayer::DiceStart(uint64_t seed) {
    // The seed mixed once: neighbouring seeds land far apart on the generator's cycle.
    return engine::SplitMix64(seed);
}

uint64_t Autoplayer::RunDiceStart(uint64_t seed, int level, int attempt) {
    // The level and the attempt mixed in the same way, on top of the seed's own start.
    uint64_t key = DiceStart(seed) ^ (static_cast<uint64_t>(static_cast<uint32_t>(level)) << 32 |
                                      static_cast<uint32_t>(attempt));
    return engine::SplitMix64(key);
}

void Autoplayer::NewRunDice(const Game& game) {
    int level = game.dataManager() ? game.dataManager()->GetLevel() : 0;
    attempt_ = level == diceLevel_ ? attempt_ + 1 : 0;
    diceLevel_ = level;
    dice_ = Dice(RunDiceStart(profile_.seed, level, attempt_));
}

void Autoplayer::BeforeFrame() {
    Game* game = static_cast<Game*>(engine::HandleTable::Resolve(game_));
    if (!game) {
        game = scene_.FindComponent<Game>();
        if (!game) return;
        game_ = game->handle();
    }
    int state = static_cast<int>(game->state());
    if (state != state_) {
        state_ = state;
        stateSince_ = engine::Time::time;
        winNextTapped_ = false;
        if (game->state() == Game::States::Playing) NewRunDice(*game);
    }
    if (game->state() != Game::States::Playing) {
        LiftFinger();
        Menus(state);
        seen_.clear(), planned_.clear(), committed_.clear();
        handDown_ = false;
        ringingSince_ = answerAt_ = -1;
        widened_ = false;
        return;
    }
    // A run the player was away from waits behind the pause screen (a window's bot, after a
    // lost focus or a stall): a player taps it.
    MenuPause* pause = static_cast<MenuPause*>(engine::HandleTable::Resolve(pause_));
    if (!pause && (pause = scene_.FindComponent<MenuPause>())) pause_ = pause->handle();
    if (pause && pause->paused() && pause->screen && pause->screen->activeInHierarchy()) {
        LiftFinger();
        Tap(pause->screen.get());
        return;
    }
    switch (profile_.mode) {
        case Mode::Smart: Play(reader_.Read(scene_)); break;
        case Mode::Human: PlayHuman(reader_.Read(scene_)); break;
        case Mode::Spam: PlaySpam(reader_.Read(scene_)); break;
        case Mode::Lanes: PlayLane(reader_.Read(scene_)); break;
        case Mode::Straight: break;
    }
}

void Autoplayer::Menus(int state) {
    double since = engine::Time::time - stateSince_;
    // Both waits must pass: with a screen shown at 10.0 s and a tap at 10.5 s, the next tap waits
    // until 10.9 s.
    if (since < kMenuPause || engine::Time::time - lastMenuTap_ < kMenuPause) return;
    switch (static_cast<Game::States>(state)) {
        case Game::States::Home: TapPath("MenuHome/bPlay", true); break;
        case Game::States::Lose: TapPath("MenuLose/bRetry", true); break;
        // The flag is set only when the first tap lands, so a button not yet ready is tried again
        // on later frames.
        case Game::States::Win:
            // The first panel opens the road of levels; its own button goes on once it unlocks.
            if (!winNextTapped_) winNextTapped_ = TapPath("MenuWin/bNext", true);
            else TapPath("MenuWin/unlockTree/bNext2", true);
            break;
        default: break;
    }
}

void Autoplayer::Play(const View& v) {
    Decision d = bot_.Decide(v);
    if (d.answer != 0) Tap((d.answer > 0 ? v.call.accept : v.call.decline).get());
    if (d.tap >= 0 && d.tap < static_cast<int>(v.apps.size()) && Tap(v.apps[static_cast<size_t>(d.tap)].button.get()) &&
        d.tapWindow >= 0)
        GameTrace::BotTapWindow(v.apps[static_cast<size_t>(d.tap)].name, d.tapWindow);
    Press(v, d.press);
    if (d.steerX) Steer(*d.steerX, v);
}

void Autoplayer::PlayHuman(const View& now) {
    seen_.push_back(now);
    // What reaches the fingers now is what was seen a reaction time ago...
    while (seen_.size() > 1 && seen_[1].time <= now.time - profile_.reaction + 1e-6) seen_.pop_front();
    if (seen_.front().time > now.time - profile_.reaction + 1e-6) return;  // nothing seen long enough yet
    // ...while its own phone, which it steers and taps itself, it knows where it is now.
    View present = now;
    const View& seen = seen_.front();
    present.obstacles = seen.obstacles;
    present.gates = seen.gates;
    present.sideRoads = seen.sideRoads;
    present.hiddenSideRoadZ = seen.hiddenSideRoadZ;
    present.pickups = seen.pickups;
    present.call = seen.call;
    present.seenAgo = static_cast<float>(now.time - seen.time);
    Decision steer = steerBot_.Decide(present);
    // Taps are meant for a moment a little ahead, and land around it. What must get somewhere
    // before the runner does (a strike, a burst through a closing door) is meant a safe while
    // early, as a person who knows its spread does not leave it to the last moment.
    View ahead = present;
    float lead = static_cast<float>(TapLead(profile_) + SafeEarly(profile_));
    ahead.z += ahead.speed * lead;
    ahead.time += lead;
    ahead.seenAgo += lead;
    Decision tap = bot_.Decide(ahead);
    if (tap.tap >= 0 && tap.tap < static_cast<int>(ahead.apps.size())) {
        const std::string& app = ahead.apps[static_cast<size_t>(tap.tap)].name;
        // A hop or a flight is aimed at the middle of the moments that would clear it, as a
        // person aims at the moment that feels safest rather than at the last one that works.
        PlanTap(now, app, Decision::Press::None, (MeantEarly(app) ? 0 : SafeEarly(profile_)) + tap.tapMiddle);
    }
    if (tap.press != Decision::Press::None) PlanTap(now, "", tap.press, SafeEarly(profile_));
    TapPlanned(now);
    AnswerCall(present);
    SteerHuman(now, steer.steerX);
}

void Autoplayer::PlanTap(const View& now, const std::string& app, Decision::Press press, float aimLater) {
    double at = now.time + TapDelay(profile_, dice_, aimLater);
    if (press != Decision::Press::None) {
        planned_.push_back({at, "", press});
        return;
    }
    const AppFacts* k = Know(app);
    bool air = k && (k->use == AppUse::Hop || k->use == AppUse::Fly);
    const std::string need = air ? "air" : app;
    auto it = std::find_if(committed_.begin(), committed_.end(), [&](const auto& c) { return c.first == need; });
    if (it != committed_.end() && now.time < it->second) return;
    // Until its tap has landed and it has seen what the tap did, it does not tap for this need again.
    double until = at + profile_.reaction;
    if (it != committed_.end()) it->second = until;
    else committed_.emplace_back(need, until);
    planned_.push_back({at, app});
}

void Autoplayer::SteerHuman(const View& now, std::optional<float> wanted) {
    // The finger goes down where the phone is, then is pulled towards the plan over the road as it
    // is now, with the lag, overshoot and miss of a hand.
    if (!handDown_) {
        hand_.PutDown(now.x);
        handAt_ = now.time;
        handDown_ = true;
    }
    // Carried along a side road, the hand rests where it is.
    if (!wanted) {
        handAt_ = now.time;
        return;
    }
    float x = hand_.Follow(*wanted, static_cast<float>(now.time - handAt_), dice_);
    handAt_ = now.time;
    Steer(x, now);
}

void Autoplayer::TapPlanned(const View& now) {
    for (size_t i = 0; i < planned_.size();) {
        PlannedTap& p = planned_[i];
        // A tap on an app not ready yet is tried again for a moment, as a finger presses again.
        bool due = p.at <= now.time + 1e-6;
        bool done = due && ((p.press != Decision::Press::None ? Press(now, p.press) : TapApp(now, p.app)) ||
                            now.time > p.at + kRetapFor);
        if (done) planned_.erase(planned_.begin() + static_cast<long>(i));
        else ++i;
    }
}

void Autoplayer::AnswerCall(const View& now) {
    // A call is answered a while after it starts ringing, as its caller deserves.
    if (!now.call.ringing) {
        ringingSince_ = answerAt_ = -1;
    } else if (ringingSince_ < 0) {
        ringingSince_ = now.time;
        answerAt_ = now.time + profile_.answerAfter * (0.8 + 0.4 * dice_.Uniform());
        answer_ = profile_.answer != 0 ? profile_.answer : (now.call.positive ? 1 : -1);
    } else if (answerAt_ >= 0 && now.time >= answerAt_) {
        Tap((answer_ > 0 ? now.call.accept : now.call.decline).get());
        answerAt_ = -1;
    }
}

void Autoplayer::PlaySpam(const View& v) {
    for (const SeenApp& a : v.apps)
        if (a.ready && !profile_.Banned(a.name)) Tap(a.button.get());
}

void Autoplayer::PlayLane(const View& v) {
    // A lane beyond the road's edges is there only once the road is widened: one tap on the app
    // that widens it, if the phone has one.
    if (!widened_ && (profile_.lane < v.roadLo || profile_.lane > v.roadHi))
        for (const SeenApp& a : v.apps) {
            const AppFacts* k = Know(a.name);
            if (a.ready && k && k->use == AppUse::WidenRoad && Tap(a.button.get())) {
                widened_ = true;
                break;
            }
        }
    Steer(profile_.lane, v);
}

bool Autoplayer::Press(const View& v, Decision::Press press) {
    if (!v.settings.open) return false;
    switch (press) {
        case Decision::Press::SizeMinus: return v.settings.sizeMinusReady && Tap(v.settings.sizeMinus.get());
        case Decision::Press::Back: return Tap(v.settings.back.get());
        case Decision::Press::None: return false;
    }
    return false;
}

bool Autoplayer::TapApp(const View& v, const std::string& name) {
    for (const SeenApp& a : v.apps)
        if (a.name == name) return a.ready && Tap(a.button.get());
    return false;
}

// Tries fifteen points in a fixed order; on a screen of 1000 by 2000 the first is (500, 160). If
// the UI covers them all, the finger stays up and the next steering call tries again.
std::optional<engine::Vec2> Autoplayer::FreeSpot() const {
    auto* ui = scene_.GetSystem<engine::UiSystem>();
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    for (float fy : {0.08f, 0.04f, 0.15f, 0.25f, 0.5f})
        for (float fx : {0.5f, 0.3f, 0.7f}) {
            engine::Vec2 p{w * fx, h * fy};
            if (!ui || !ui->events().IsOverUi(p)) return p;
        }
    return std::nullopt;
}

void Autoplayer::Steer(float roadX, const View& v) {
    engine::Input* input = engine::Input::current();
    Cam* cam = static_cast<Cam*>(engine::HandleTable::Resolve(cam_));
    if (!cam && (cam = scene_.FindComponent<Cam>())) cam_ = cam->handle();
    if (!input || !cam || !cam->ovCamera) return;
    using T = engine::PlatformEvent::Type;
    if (finger_ == Finger::Up) {
        auto spot = FreeSpot();
        if (!spot) return;
        fingerAt_ = *spot;
        input->Push({T::PointerDown, kSteerFinger, fingerAt_.x, fingerAt_.y, 0});
        finger_ = Finger::Down;
        return;
    }
    if (finger_ == Finger::Down) {
        // A small upward stroke first, so the drag has begun before the finger goes sideways.
        float lift = input->pan().threshold * 2 + 4;
        fingerAt_.y += lift;
        input->Push({T::PointerMove, kSteerFinger, fingerAt_.x, fingerAt_.y, 0});
        finger_ = Finger::Panning;
        return;
    }
    // The finger where the steering reads the road's point at the runner's depth.
    float x = std::clamp(SteerFrame::ScreenX(*cam, roadX, {0, 0, v.z}), 1.0f, static_cast<float>(engine::Screen::width) - 1);
    if (std::fabs(x - fingerAt_.x) < 0.01f) return;
    fingerAt_.x = x;
    input->Push({T::PointerMove, kSteerFinger, fingerAt_.x, fingerAt_.y, 0});
}

void Autoplayer::LiftFinger() {
    if (finger_ == Finger::Up) return;
    if (engine::Input* input = engine::Input::current())
        input->Push({engine::PlatformEvent::Type::PointerUp, kSteerFinger, fingerAt_.x, fingerAt_.y, 0});
    finger_ = Finger::Up;
}

bool Autoplayer::TapPath(const char* pathEnd, bool mustBeInteractable) {
    engine::GameObject* target = engine::FindActiveByPathEnd(scene_, pathEnd);
    if (!target) return false;
    // A target without a Button passes this test and is still tapped.
    if (auto* button = target->GetComponent<engine::Button>(); mustBeInteractable && button && !button->interactable())
        return false;
    if (!Tap(target)) return false;
    // Set only after a tap that went through, so a failed one costs no pause.
    lastMenuTap_ = engine::Time::time;
    return true;
}

bool Autoplayer::Tap(engine::GameObject* widget) { return widget && engine::TapWidget(scene_, *widget); }

}  // namespace Orvane::Autoplay
