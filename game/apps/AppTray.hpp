// AppTray: the phone's row of apps (the runner's appPos) and its rules, in one place for everyone
// who gives or takes an app (a gate, the bonus offer, --app, the thief):
// - an app put on the phone pops in at the end of the row;
// - every new map wears each app down by a hit point, before the runner is reset for it;
// - the finish run hides the tutorial fingers, since the battery screen covers the apps.
// One a game, kept in its context; every app on the phone makes sure it listens (BtApp's creation).
#pragma once

#include <string_view>

#include "engine/scene/Handle.hpp"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace Orvane {

class GameContext;
class Player;

class AppTray {
public:
    static AppTray& Of(GameContext& context);
    static constexpr float kPopTime = 0.5f;

    // Puts an app on the phone. `by` names who gave it in the trace ("gate", "bonus", "option").
    // Returns the app's button, or null (no runner, or a template without a root).
    engine::GameObject* Add(const engine::Template& app, std::string_view by);
    // Takes the newest app off the phone for `by` (traced): it no longer answers taps, and the
    // caller animates it away. Null for an empty phone.
    engine::GameObject* TakeNewest(std::string_view by);

private:
    void Wear();
    void HideFingers();
    GameContext* context_ = nullptr;
    engine::Handle listening_;  // the runner whose finish run is heard
};

}  // namespace Orvane
