#include "game/autoplay/Autoplayer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/WidgetTap.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/core/Game.hpp"
#include "game/runner/Cam.hpp"

namespace Orvane::Autoplay {

namespace {
// A player's pace through the menus (seconds after a screen shows).
constexpr double kMenuPause = 0.4;
}  // namespace

std::optional<Mode> ParseMode(std::string_view name) {
    if (name == "smart") return Mode::Smart;
    if (name == "straight") return Mode::Straight;
    return std::nullopt;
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
    }
    if (game->state() != Game::States::Playing) {
        LiftFinger();
        Menus(state);
        return;
    }
    // A run the player was away from waits behind the pause screen (a window's bot, after a
    // lost focus or a stall): a player taps it.
    if (engine::GameObject* pause = engine::FindActiveByPathEnd(scene_, "Pause/Screen")) {
        LiftFinger();
        Tap(pause);
        return;
    }
    if (mode_ == Mode::Smart) Play(reader_.Read(scene_));
}

void Autoplayer::Menus(int state) {
    double since = engine::Time::time - stateSince_;
    if (since < kMenuPause || engine::Time::time - lastMenuTap_ < kMenuPause) return;
    switch (static_cast<Game::States>(state)) {
        case Game::States::Home: TapPath("MenuHome/bPlay", true); break;
        case Game::States::Lose: TapPath("MenuLose/bRetry", true); break;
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
    if (d.tap >= 0 && d.tap < static_cast<int>(v.apps.size())) Tap(v.apps[static_cast<size_t>(d.tap)].button.get());
    if (d.steerX) Steer(*d.steerX, v);
}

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
    // The finger over the road's point at the runner's depth: the steering casts it back there.
    engine::Vec3 onScreen = cam->ovCamera->WorldToScreenPoint({roadX, 0, v.z});
    float x = std::clamp(onScreen.x, 1.0f, static_cast<float>(engine::Screen::width) - 1);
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
    if (auto* button = target->GetComponent<engine::Button>(); mustBeInteractable && button && !button->interactable())
        return false;
    if (!Tap(target)) return false;
    lastMenuTap_ = engine::Time::time;
    return true;
}

bool Autoplayer::Tap(engine::GameObject* widget) { return widget && engine::TapWidget(scene_, *widget); }

}  // namespace Orvane::Autoplay
