/*
 * Turns normalised time into progress with one formula per ease. EvaluateEase settles times at or
 * beyond the ends itself and hands only 0 < t < 1 to Curve, whose switch picks the formula. Where
 * an InOut ease has two branches, both give 0.5 at t = 0.5, so a change to one half must keep that
 * meeting point. An ease added to the enum needs a case in Curve and an entry in the name table.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>

namespace engine {

namespace {

// Sets the overshoot of the Back curves: InBack dips to about -0.1 near t = 0.42, and OutBack
// mirrors it, peaking at about 1.1 near t = 0.58.
constexpr float kBack = 1.70158f;
// InOutBack halves the height of each half, which would halve the overshoot too; the larger factor
// (about 2.59) keeps the dip at about 0.1.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplies 10 * t inside a sine, so one swing takes 3 of those units, or 0.3 of the tween.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// In, Out and InOut of a polynomial of degree n.
float PolyIn(float t, int n) { return Power(t, n); }
float PolyOut(float t, int n) { return 1 - Power(1 - t, n); }
float PolyInOut(float t, int n) {
    return t < 0.5f ? Power(2, n - 1) * Power(t, n) : 1 - Power(-2 * t + 2, n) / 2;
}

// Four parabolas of equal steepness that meet at 1. Since n = d * d, the first reaches 1 at t =
// 1/d; each later one shifts t to its own lowest point and adds that point's height. At t = 2/d
// the second is 0.5/d from its centre, giving 0.25 + 0.75 = 1.
float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Curve(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return PolyIn(t, 2);
        case Ease::OutQuad: return PolyOut(t, 2);
        case Ease::InOutQuad: return PolyInOut(t, 2);
        case Ease::InCubic: return PolyIn(t, 3);
        case Ease::OutCubic: return PolyOut(t, 3);
        case Ease::InOutCubic: return PolyInOut(t, 3);
        case Ease::InQuart: return PolyIn(t, 4);
        case Ease::OutQuart: return PolyOut(t, 4);
        case Ease::InOutQuart: return PolyInOut(t, 4);
        case Ease::InQuint: return PolyIn(t, 5);
        case Ease::OutQuint: return PolyOut(t, 5);
        case Ease::InOutQuint: return PolyInOut(t, 5);
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            float u = 2 * t;
            if (t < 0.5f) return u * u * ((kBackInOut + 1) * u - kBackInOut) / 2;
            u -= 2;
            return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
        }
        // The 10.75 offset puts the sine at -pi/2 when t = 1, so the curve arrives at 1 while the
        // power of two keeps the early swings small.
        case Ease::InElastic: return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
        case Ease::OutElastic: return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
        case Ease::InOutElastic: {
            // At t = 0.5 this sine is -1, which makes both branches below give 0.5.
            float s = std::sin((20 * t - 11.125f) * kElasticInOut);
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * s) / 2 : std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
        }
        // An In curve is the Out curve reversed in both time and progress.
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

}  // namespace

// A NaN time fails the first comparison and yields 0, so it never reaches the formulas.
float EvaluateEase(Ease ease, float t) {
    // Exact ends: the exponential and elastic curves only come close to them.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return Curve(ease, t);
}

const EnumInfo& EnumTraits<Ease>::Info() {
    static const EnumInfo info{
        "Ease",
        {{"Linear", int(Ease::Linear)},
         {"InSine", int(Ease::InSine)},         {"OutSine", int(Ease::OutSine)},
         {"InOutSine", int(Ease::InOutSine)},   {"InQuad", int(Ease::InQuad)},
         {"OutQuad", int(Ease::OutQuad)},       {"InOutQuad", int(Ease::InOutQuad)},
         {"InCubic", int(Ease::InCubic)},       {"OutCubic", int(Ease::OutCubic)},
         {"InOutCubic", int(Ease::InOutCubic)}, {"InQuart", int(Ease::InQuart)},
         {"OutQuart", int(Ease::OutQuart)},     {"InOutQuart", int(Ease::InOutQuart)},
         {"InQuint", int(Ease::InQuint)},       {"OutQuint", int(Ease::OutQuint)},
         {"InOutQuint", int(Ease::InOutQuint)}, {"InExpo", int(Ease::InExpo)},
         {"OutExpo", int(Ease::OutExpo)},       {"InOutExpo", int(Ease::InOutExpo)},
         {"InCirc", int(Ease::InCirc)},         {"OutCirc", int(Ease::OutCirc)},
         {"InOutCirc", int(Ease::InOutCirc)},   {"InBack", int(Ease::InBack)},
         {"OutBack", int(Ease::OutBack)},       {"InOutBack", int(Ease::InOutBack)},
         {"InElastic", int(Ease::InElastic)},   {"OutElastic", int(Ease::OutElastic)},
         {"InOutElastic", int(Ease::InOutElastic)}, {"InBounce", int(Ease::InBounce)},
         {"OutBounce", int(Ease::OutBounce)},   {"InOutBounce", int(Ease::InOutBounce)}}};
    return info;
}

}  // namespace engine
