// Scalar helpers used across the game: interpolation, clamping, angles, damping.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/Vec.hpp"

namespace engine::math {

// NaN fails both comparisons and passes through unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows with the values beyond it, to 0.001 at
    // 1000.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Zero counts as positive.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// t wrapped into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    // One full trip there and back is twice the length: with length 3, t = 4 gives 3 - |4 - 3| =
    // 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Takes the shorter way: from 10 to 350 the wrapped difference is 340, which becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Aims at the equivalent of `target` nearest to `current`: from 350 towards 10 by 5 gives 355.
    return MoveTowards(current, current + d, maxDelta);
}
// Critically damped spring towards target (Game Programming Gems 4, 1.10).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
// `velocity` is the spring's memory: keep one per damped value and pass it back unchanged.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);

}  // namespace engine::math
