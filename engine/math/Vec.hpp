// Vectors and colours. Left-handed world: +x right, +y up, +z forward; units are metres.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Some callers compare this with a length and others with a squared length, where it stands for a
// length of 0.001. Changing it moves both kinds of limit.
constexpr float kEpsilon = 1e-6f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison of the components, with no tolerance; a vector holding NaN is not even
    // equal to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A vector too short to have a usable direction becomes zero, not NaN.
    Vec2 Normalized() const { float l = Length(); return l > kEpsilon ? *this / l : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // Unlike the Vec3 version this does not clamp `t`: 1.5 goes half the distance past `b`.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; any other index gives z, with no range check.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Returns zero for lengths up to kEpsilon. Quat::AngleAxis and Quat::LookRotation depend on
    // this: they test the result for zero to detect a missing direction.
    Vec3 Normalized() const { float l = Length(); return l > kEpsilon ? *this / l : Vec3{}; }

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters, since swapping the arguments negates the result. Cross(Up(), Forward())
    // is Right(), and LookRotation builds its axes from such products.
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Length(); }
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        // Clamping keeps the result on the segment between the two ends; LerpUnclamped is the one
        // that extrapolates.
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        // Returning `target` itself lets callers compare for arrival exactly. The second test
        // covers a negative `maxDelta`, where the first fails even at distance zero and the
        // division below would give NaN.
        if (len <= maxDelta || len < kEpsilon) return target;
        return current + d / len * maxDelta;
    }
    // Dividing by the squared length means `onNormal` need not be a unit vector: projecting (3, 4,
    // 0) on (2, 0, 0) gives the factor 6/4 = 1.5 and the result (3, 0, 0).
    static Vec3 Project(const Vec3& v, const Vec3& onNormal) {
        float sq = onNormal.SqrLength();
        // An `onNormal` shorter than 0.001 counts as having no direction and gives zero.
        return sq < kEpsilon ? Vec3{} : onNormal * (Dot(v, onNormal) / sq);
    }
    // Removes the part of `v` along the normal. If the normal is too short for Project, `v` comes
    // back unchanged.
    static Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) { return v - Project(v, normal); }
    // Unsigned angle in degrees.
    static float Angle(const Vec3& a, const Vec3& b) {
        // One square root of the product replaces two separate lengths, and the inputs need not be
        // normalized.
        float d = std::sqrt(a.SqrLength() * b.SqrLength());
        // Without a direction on either side there is no angle to measure, so 0 is returned before
        // the division.
        if (d < 1e-15f) return 0;
        // Rounding can take the cosine of parallel vectors slightly past 1, where acos gives NaN.
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
    // Works per component, so the result may equal neither input: (1, 5, 0) and (2, 3, 0) give (1,
    // 3, 0). Folding points through Min and Max yields the corners of their bounding box.
    static constexpr Vec3 Min(const Vec3& a, const Vec3& b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vec3 Max(const Vec3& a, const Vec3& b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};
constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Mat4 multiplies its translation column by `w`, so 1 makes the vector a point, as
    // MultiplyPoint does, and 0 makes it a direction that translation leaves alone.
    constexpr Vec4(const Vec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in 0..1.
struct Color {
    // A default colour is opaque white, which leaves another colour unchanged when multiplied with
    // it.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // The arithmetic includes alpha and does not clamp: adding two opaque colours gives an alpha
    // of 2. Use WithAlpha to set the alpha afterwards.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(const Color& a, const Color& b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // With `t` outside 0..1 the channels can leave the 0..1 range.
    static constexpr Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB or 0xRRGGBBAA written as a hex string ("#FF7F50", "FF7F50CC").
    static bool FromHex(const char* text, Color& out);
};

std::ostream& operator<<(std::ostream& os, const Vec2& v);
std::ostream& operator<<(std::ostream& os, const Vec3& v);
std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
