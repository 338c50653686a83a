// Rotations. Euler angles are degrees applied roll (z), then pitch (x), then yaw (y):
// q = yaw * pitch * roll. Positive pitch tips the forward axis down.
#pragma once

#include "engine/math/Vec.hpp"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, const Vec3& axis);
    static Quat Euler(float pitchX, float yawY, float rollZ);
    static Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+z) looks along `forward` with its up as close to `up` as possible.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    static Quat FromToRotation(const Vec3& from, const Vec3& to);
    static Quat Slerp(const Quat& a, const Quat& b, float t);
    static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);
    static Quat Inverse(const Quat& q) { return q.Conjugate(); }

    constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;

    constexpr Quat operator*(const Quat& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
};

std::ostream& operator<<(std::ostream& os, const Quat& q);

}  // namespace engine
