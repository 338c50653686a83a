/*
 * Turns tween progress from 0 to 1 into shaped motion. Punches and shakes are first laid out as a
 * list of offsets that EvaluateKeys blends between, while jumps come straight from progress.
 * BuildPath measures a path into a length table; EvaluatePath looks distance up there and returns
 * to the same segment formula, so both must agree on the sample layout.
 */
#include "engine/tween/TweenShapes.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/Quat.hpp"
#include "engine/time/Random.hpp"

namespace engine::TweenShapes {

namespace {

// Number of segments; callers allocate one key more. 10 per second over 0.5 s gives 5. The floor
// of 2 leaves an inner key to swing to and keeps n - 1 above zero in PunchKeys.
int KeyCount(float duration, int vibrato) { return std::max(2, int(float(std::max(vibrato, 0)) * duration)); }

Vec3 RandomUnit() {
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform around it.
    float z = Random::Range(-1.0f, 1.0f);
    float a = Random::Range(0.0f, 2 * kPi);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

Vec3 AnyPerpendicular(const Vec3& v) {
    // Crossing with a nearly parallel axis would give a vector too short to normalize, so a mostly
    // vertical v is crossed with Right instead of Up.
    Vec3 c = Vec3::Cross(v, std::fabs(v.y) < 0.9f ? Vec3::Up() : Vec3::Right());
    return c.Normalized();
}

float SmoothStep(float u) { return u * u * (3 - 2 * u); }

Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

// Point of segment `seg` at local u, for the path's type.
Vec3 SegmentPoint(const std::vector<Vec3>& pts, PathType type, size_t seg, float u) {
    const Vec3& a = pts[seg];
    const Vec3& b = pts[seg + 1];
    if (type == PathType::Linear) return Vec3::LerpUnclamped(a, b, u);
    // The ends are mirrored so the curve starts and stops on the first and last points.
    Vec3 before = seg > 0 ? pts[seg - 1] : a * 2 - b;
    Vec3 after = seg + 2 < pts.size() ? pts[seg + 2] : b * 2 - a;
    return CatmullRom(before, a, b, after, u);
}

}  // namespace

std::vector<Vec3> PunchKeys(const Vec3& punch, float duration, int vibrato, float elasticity) {
    int n = KeyCount(duration, vibrato);
    std::vector<Vec3> keys(size_t(n) + 1);
    for (int i = 1; i < n; ++i) {
        // Falls from 1 at the first swing: with n = 5 the four inner keys get 1, 0.75, 0.5 and
        // 0.25.
        float decay = 1 - float(i - 1) / float(n - 1);
        bool back = i % 2 == 0;
        keys[size_t(i)] = punch * (decay * (back ? -std::clamp(elasticity, 0.0f, 1.0f) : 1.0f));
    }
    return keys;
}

std::vector<Vec3> ShakeKeys(const Vec3& strength, float duration, int vibrato, float randomness, bool fadeOut) {
    int n = KeyCount(duration, vibrato);
    std::vector<Vec3> keys(size_t(n) + 1);
    Vec3 dir = RandomUnit();
    for (int i = 1; i < n; ++i) {
        if (i > 1) {
            Vec3 axis = Quat::AngleAxis(Random::Range(0.0f, 360.0f), dir) * AnyPerpendicular(dir);
            dir = Quat::AngleAxis(Random::Range(-randomness, randomness), axis) * -dir;
        }
        float amplitude = fadeOut ? float(n - i) / float(n) : 1.0f;
        keys[size_t(i)] = Vec3::Scale(dir, strength) * amplitude;
    }
    return keys;
}

Vec3 EvaluateKeys(const std::vector<Vec3>& keys, float p) {
    if (keys.size() < 2) return {};
    float segments = float(keys.size() - 1);
    float x = std::clamp(p, 0.0f, 1.0f) * segments;
    // At p = 1, x equals the segment count; the cap keeps i + 1 in range and lets the blend reach
    // the last key.
    size_t i = std::min(size_t(x), keys.size() - 2);
    return Vec3::LerpUnclamped(keys[i], keys[i + 1], SmoothStep(x - float(i)));
}

float JumpHeight(float height, int count, float p) {
    float x = std::clamp(p, 0.0f, 1.0f) * float(std::max(count, 1));
    float f = x - std::floor(x);
    // The product 4f(1 - f) is 0 at both ends of a hop and 1 in its middle: with 2 hops, p = 0.25
    // gives f = 0.5 and the full height.
    return height * 4 * f * (1 - f);
}

Path BuildPath(std::vector<Vec3> points, PathType type, int resolution) {
    Path path;
    path.type = type;
    path.points = std::move(points);
    // A straight segment needs one sample, since its length is exact; a curve's is the sum of its
    // chords, closer with more samples.
    path.resolution = type == PathType::Linear ? 1 : std::max(resolution, 1);
    float total = 0;
    path.lengths.push_back(0);
    for (size_t s = 0; s + 1 < path.points.size(); ++s) {
        Vec3 prev = path.points[s];
        for (int k = 1; k <= path.resolution; ++k) {
            Vec3 p = SegmentPoint(path.points, type, s, float(k) / float(path.resolution));
            total += Vec3::Distance(prev, p);
            path.lengths.push_back(total);
            prev = p;
        }
    }
    return path;
}

Vec3 EvaluatePath(const Path& path, float p) {
    if (path.points.empty()) return {};
    if (path.points.size() == 1 || path.lengths.back() <= 0) return path.points.front();
    float target = std::clamp(p, 0.0f, 1.0f) * path.lengths.back();
    // First sample at or beyond the target length.
    auto it = std::lower_bound(path.lengths.begin() + 1, path.lengths.end(), target);
    if (it == path.lengths.end()) return path.points.back();
    size_t sample = size_t(it - path.lengths.begin());  // 1..samples
    float l0 = path.lengths[sample - 1], l1 = path.lengths[sample];
    float within = l1 > l0 ? (target - l0) / (l1 - l0) : 1.0f;
    // Undoes BuildPath's order of resolution samples per segment: at resolution 10, sample 13 lies
    // in segment 1, and u starts from 2/10.
    size_t seg = (sample - 1) / size_t(path.resolution);
    float u = (float((sample - 1) % size_t(path.resolution)) + within) / float(path.resolution);
    return SegmentPoint(path.points, path.type, seg, u);
}

}  // namespace engine::TweenShapes
