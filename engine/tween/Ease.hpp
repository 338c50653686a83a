// Easing curves: map a tween's normalised time (0..1) to its progress. Back and Elastic overshoot
// outside 0..1 on purpose.
#pragma once

#include <cstdint>

#include "engine/scene/Fields.hpp"

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease a tween has unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at normalised time t (clamped to 0..1): 0 at t = 0 and 1 at t = 1 for every ease.
float EvaluateEase(Ease ease, float t);

// Lets templates name eases ("OutBack").
template <>
struct EnumTraits<Ease> {
    static const EnumInfo& Info();
};

}  // namespace engine
