// Autoplayer: the bot at the controls (--autoplay). Every frame, before the input phase, it reads
// the scene as a player sees it and queues a player's input: taps on the menus' buttons (play,
// retry, go on after a win), the steering finger held on the screen and dragged, taps on the
// phone's apps and on the call buttons. It never moves the runner or touches an obstacle itself.
// The straight setting is the player who does nothing: it only goes through the menus.
#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vec.hpp"
#include "engine/scene/Handle.hpp"
#include "game/autoplay/Bot.hpp"
#include "game/autoplay/SceneView.hpp"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace Orvane::Autoplay {

enum class Mode { Smart, Straight };
std::optional<Mode> ParseMode(std::string_view name);

class Autoplayer {
public:
    static constexpr int kSteerFinger = 1;
    Autoplayer(engine::Scene& scene, Mode mode) : scene_(scene), mode_(mode) {}
    // Reads the scene and queues this frame's input.
    void BeforeFrame();

private:
    void Menus(int state);
    void Play(const View& v);
    void Steer(float roadX, const View& v);
    void LiftFinger();
    bool TapPath(const char* pathEnd, bool mustBeInteractable);
    bool Tap(engine::GameObject* widget);
    std::optional<engine::Vec2> FreeSpot() const;

    engine::Scene& scene_;
    Mode mode_;
    SceneReader reader_;
    Bot bot_;
    engine::Handle game_, cam_;
    int state_ = -1;
    double stateSince_ = 0, lastMenuTap_ = -10;
    bool winNextTapped_ = false;
    enum class Finger { Up, Down, Panning } finger_ = Finger::Up;
    engine::Vec2 fingerAt_;
};

}  // namespace Orvane::Autoplay
