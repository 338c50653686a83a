// Polynomial easing of t (normally 0..1), unclamped; "t < 0.5" is strict, so 0.5 takes the second
// formula.
#pragma once

namespace Orvane {

// Maps a progress value to an eased one with stateless power curves of degree two to five. In
// curves start slowly, Out curves end slowly, and InOut curves join a half-size In to a half-size
// Out, both halves giving 0.5 at t = 0.5.
struct UtilsEase {
    static float InQuad(float t) { return t * t; }
    static float OutQuad(float t) { return t * (2 - t); }
    // At t = 0.75 the second formula gives 2.5 * 0.75 - 1 = 0.875, the mirror of 0.125 at t =
    // 0.25.
    static float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : (4 - 2 * t) * t - 1; }
    static float InCubic(float t) { return t * t * t; }
    static float OutCubic(float t) { return (t - 1) * (t - 1) * (t - 1) + 1; }
    static float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1; }
    static float InQuart(float t) { return t * t * t * t; }
    static float OutQuart(float t) { return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1); }
    static float InOutQuart(float t) {
        float u = t - 1;
        // The even power of u is positive, so it is subtracted from 1; InOutQuint's odd power is
        // negative there and is added instead.
        return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u;
    }
    static float InQuint(float t) { return t * t * t * t * t; }
    static float OutQuint(float t) {
        float u = t - 1;
        return u * u * u * u * u + 1;
    }
    static float InOutQuint(float t) {
        float u = t - 1;
        return t < 0.5f ? 16 * t * t * t * t * t : 16 * u * u * u * u * u + 1;
    }
};

}  // namespace Orvane
