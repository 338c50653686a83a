/*
 * Builds rotations and matrices, converts between them, parses and prints values, and damps motion
 * towards a target. Angles, axes and directions become unit quaternions, which Rotate, TRS and
 * View turn into matrices whose columns are the rotated axes. Inputs too degenerate to define a
 * result are caught by small thresholds and answered with an identity or a substitute axis. The
 * functions hold no state of their own: SmoothDamp keeps its progress in the velocity that the
 * caller passes in again at the next step.
 */
#include <cstdlib>
#include <cstring>

#include "engine/math/Mat4.hpp"
#include "engine/math/MathUtil.hpp"

namespace engine {

// ---------------------------------------------------------------- Colour

bool Color::FromHex(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    // The length decides whether alpha is present, so short forms such as "#FFF" are refused.
    // `out` is written only on success and keeps its old value on each failure.
    if (n != 6 && n != 8) return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so stopping short of the end
    // means the text holds something else.
    if (end != text + n) return false;
    // Six digits get an opaque alpha appended, so both forms unpack alike: "#FF7F50" becomes
    // 0xFF7F50FF, giving r = 1, g = 127/255, b = 80/255, a = 1.
    if (n == 6) v = (v << 8) | 0xFF;
    out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f, (v & 0xFF) / 255.0f};
    return true;
}

std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Vec3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
std::ostream& operator<<(std::ostream& os, const Quat& q) {
    return os << "quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// ---------------------------------------------------------------- Quaternion

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 a = axis.Normalized();
    // Normalized gives zero for an axis too short to have a direction, and that means no rotation
    // here.
    if (a.SqrLength() < kEpsilon) return Identity();
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
    // EulerAngles takes apart exactly this yaw * pitch * roll order, so the two must change
    // together.
    return AngleAxis(yawY, Vec3::Up()) * AngleAxis(pitchX, Vec3::Right()) * AngleAxis(rollZ, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < kEpsilon) return Identity();
    return {x / l, y / l, z / l, w / l};
}

static float WrapDegrees(float d) {
    // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 on the next line.
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle would otherwise come out as 360 or just below it; rounding noise
    // around zero should read as 0.
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // These are the entries of the rotation matrix that the angles need, named by row and column.
    // In the yaw * pitch * roll product r12 is -sin(pitch), while r02, r22, r10 and r11 carry yaw
    // and roll scaled by cos(pitch).
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    // Rounding can push the sine just past 1, where asin returns NaN.
    float sp = std::clamp(-r12, -1.0f, 1.0f);
    float pitch = std::asin(sp);
    float yaw, roll;
    // Within about a quarter of a degree of straight up or down cos(pitch) is almost zero, and yaw
    // and roll turn about the same axis. Roll is set to 0 and yaw takes the whole turn, read from
    // entries that do not vanish there.
    if (std::fabs(sp) > 0.99999f) {
        roll = 0;
        yaw = std::atan2(-r20, r00);
    } else {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

// Turns three perpendicular unit axes, the columns of a rotation matrix, into a quaternion. Each
// branch takes the root for a component that is sure to be large, so that the divisor `s`, four
// times that component, stays away from zero. For the identity the trace is 3, s is 4 and w is 1;
// for a half turn about x the trace is -1, and the second branch finds x = 1 and w = 0.
static Quat FromBasis(const Vec3& xa, const Vec3& ya, const Vec3& za) {
    float m00 = xa.x, m01 = ya.x, m02 = za.x;
    float m10 = xa.y, m11 = ya.y, m12 = za.y;
    float m20 = xa.z, m21 = ya.z, m22 = za.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = forward.Normalized();
    if (z.SqrLength() < kEpsilon) return Identity();
    // In this order the cross product points right: up (0, 1, 0) and forward (0, 0, 1) give (1, 0,
    // 0).
    Vec3 x = Vec3::Cross(up, z);
    if (x.SqrLength() < kEpsilon) {
        // Looking straight along `up`: pick any perpendicular right axis.
        x = Vec3::Cross(std::fabs(z.y) < 0.9f ? Vec3::Up() : Vec3::Forward(), z);
    }
    x = x.Normalized();
    // `z` and `x` are perpendicular unit vectors, so this is already unit length. It replaces the
    // caller's `up`, which only has to lean the right way.
    Vec3 y = Vec3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized(), b = to.Normalized();
    float d = Vec3::Dot(a, b);
    // Nearly equal directions need no turn. Two exactly opposite ones leave both the cross product
    // and 1 + d at zero, so they need the separate branch below.
    if (d > 1.0f - 1e-6f) return Identity();
    if (d < -1.0f + 1e-6f) {
        // Any axis perpendicular to `a` serves for a half turn. Right fails only when `a` lies
        // along it, and then up is used.
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        if (axis.SqrLength() < kEpsilon) axis = Vec3::Cross(Vec3::Up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(angle), and with 1 + cos(angle) as w the normalized result
    // has half the angle, with no trigonometry. Right to up gives (0, 0, 1, 1), which normalizes
    // to 90 degrees about z.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b0, float t) {
    Quat b = b0;
    float cosom = Dot(a, b);
    // q and -q are the same rotation. Negating one end when the dot product is negative makes the
    // blend take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // For nearly equal rotations sin(om) approaches zero and the weights below would lose their
    // precision, so plain linear weights take over.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float om = std::acos(cosom);
        float so = std::sin(om);
        k0 = std::sin((1 - t) * om) / so;
        k1 = std::sin(t * om) / so;
    }
    return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.Normalized();
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

Quat Quat::Lerp(const Quat& a, const Quat& b0, float t) {
    t = math::Clamp01(t);
    // Takes the shorter way round, as in SlerpUnclamped. The blend is a straight line normalized
    // afterwards, so it follows the same arc as Slerp but not at constant speed.
    Quat b = Dot(a, b0) < 0 ? Quat{-b0.x, -b0.y, -b0.z, -b0.w} : b0;
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q count as equal, and the cap at 1 keeps acos from returning
    // NaN.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // acos is imprecise close to 1, so angles below about 0.16 degrees are reported as 0.
    // RotateTowards then lands on its target.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // The share of the way that `maxDegrees` covers: 30 of 90 degrees gives t = 1/3. The cap at 1
    // prevents overshoot, while a negative limit turns away from `to`.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// ---------------------------------------------------------------- Matrices

Mat4 Mat4::Translate(const Vec3& t) {
    Mat4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Scale(const Vec3& s) {
    Mat4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Expects a unit quaternion and does not normalize it; another length would distort the axes.
// Column c is the image of axis c.
Mat4 Mat4::Rotate(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz);
    r.m[0][1] = 2 * (xy + wz);
    r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);
    r.m[1][1] = 1 - 2 * (xx + zz);
    r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);
    r.m[2][1] = 2 * (yz - wx);
    r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
}

// Gives the same matrix as Translate * Rotate * Scale without the two products: scaling from the
// right multiplies each column by its own factor, and the translation fills the last column.
Mat4 Mat4::TRS(const Vec3& t, const Quat& q, const Vec3& s) {
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDegrees * kDeg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (f - n);
    // Copies eye-space z into clip w, so the later divide by w shrinks distant points. With n = 1
    // and f = 3 the depth entries are 2 and -3: z = 1 gives -1/1 = -1 and z = 3 gives 3/3 = 1.
    r.m[2][3] = 1.0f;
    r.m[3][2] = -2.0f * f * n / (f - n);
    r.m[3][3] = 0.0f;
    return r;
}

Mat4 Mat4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    // Maps each range linearly onto -1..1, so no two opposite bounds may be equal. With l = 0 and
    // rt = 800 the scale is 0.0025 and the offset -1, which sends x = 800 to 1.
    r.m[0][0] = 2.0f / (rt - l);
    r.m[1][1] = 2.0f / (t - b);
    r.m[2][2] = 2.0f / (f - n);
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::View(const Vec3& eye, const Quat& q) {
    // The conjugate is the inverse only for a unit quaternion. The eye is moved to the origin
    // first and the world is turned back afterwards, hence the order of the product.
    Mat4 rot = Rotate(q.Conjugate());
    return rot * Translate(-eye);
}

Mat4 Mat4::operator*(const Mat4& o) const {
    // Built in a separate matrix, so a matrix can be multiplied by itself. The right-hand factor
    // acts first on a vector.
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k][row] * o.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Vec4 Mat4::operator*(const Vec4& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    Vec4 r = *this * Vec4(p, 1.0f);
    // Keeps the divide away from zero for points in the eye's plane. A negative w, from a point
    // behind a perspective eye, is used as it is and flips the signs.
    float w = std::fabs(r.w) > 1e-12f ? r.w : 1e-12f;
    return {r.x / w, r.y / w, r.z / w};
}

Vec3 Mat4::MultiplyPoint3x4(const Vec3& p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, which suits directions and offsets. Normals need the inverse
// transpose when the scale is uneven.
Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Transposed() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) r.m[c][row] = m[row][c];
    return r;
}

// Computes the adjugate, the transposed matrix of cofactors, and divides it by the determinant.
// Treating the storage as a flat array is sound for either layout, because inverting and
// transposing can be swapped.
Mat4 Mat4::Inverse() const {
    const float* a = &m[0][0];
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix yields the identity and no error. The limit is absolute, so very small
    // scales count too: a uniform scale of 1e-7 has a determinant of 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    float id = 1.0f / det;
    float* o = &r.m[0][0];
    for (int i = 0; i < 16; ++i) o[i] = inv[i] * id;
    return r;
}

// ---------------------------------------------------------------- Damping

namespace math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps `omega` finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which limits its speed; `target` is then moved to
    // match, and the real one is kept for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    // From 0 towards 10 at rest, with smoothTime 1 and deltaTime 0.1, e is about 0.819: the output
    // is about 0.17 and the velocity about 3.28.
    float output = target + (change + temp) * e;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.SqrLength();
    // Limits the length and not each axis, so the direction is kept. With the default infinite
    // speed the test is never true.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    Vec3 tgt = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vec3 output = tgt + (change + temp) * e;
    // A positive dot product means the output lies past the target as seen from the start; it then
    // snaps there and stops.
    if (Vec3::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        velocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : Vec3{};
    }
    return output;
}

}  // namespace math
}  // namespace engine
