// Taps on widgets as a finger would: a press and a release at the widget's centre on screen,
// queued as platform pointer events for the next input phase. Scripted input and the bot both
// tap this way, so a tap takes exactly the path a player's tap takes (the UI's hit test decides
// what is under the finger).
#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

// The finger id of taps (apart from the mouse and the fingers a player would steer with).
inline constexpr int kTapFinger = 9;

// The first active object (depth first, scene roots in order) whose path ends with `end` at a
// path boundary ("MenuHome/bPlay" matches ".../UI/MenuHome/bPlay").
GameObject* FindActiveByPathEnd(Scene& scene, const std::string& end);
// Where a widget's centre is on screen, or nothing (not a widget, not on a canvas).
std::optional<Vec2> WidgetScreenPoint(Scene& scene, GameObject& widget);
// Queues a press and a release of `finger` at the widget's centre; false when it is not on screen.
bool TapWidget(Scene& scene, GameObject& widget, int finger = kTapFinger);

}  // namespace engine
