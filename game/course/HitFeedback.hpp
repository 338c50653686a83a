// HitFeedback: what a fatal touch looks and feels like at phone size: a burst where the runner met
// the obstacle, a white flash over the whole screen that fades in a moment, and the heaviest
// haptic. Time itself runs on, so the lose menu comes when it always does.
#pragma once

#include <string_view>

#include "engine/math/Vec.hpp"

namespace Orvane {

class OVBehaviour;

namespace HitFeedback {

constexpr float kFlashHold = 0.08f;  // at full strength
constexpr float kFlashTime = 0.2f;   // then fading out
constexpr float kFlashAlpha = 0.6f;

void Play(OVBehaviour& by, std::string_view obstacle, const engine::Vec3& at);

}  // namespace HitFeedback
}  // namespace Orvane
