/*
 * Box operations on the center and half-size form.
 */
#include "engine/math/Bounds.hpp"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 c = m.MultiplyPoint3x4(center);
    Vec3 e;
    // Absolute values add up each axis's reach, so the result still encloses the rotated box: a
    // unit half-size square turned 45 degrees gets extents of about 1.414.
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m.m[0][row]) * extents.x + std::fabs(m.m[1][row]) * extents.y +
                 std::fabs(m.m[2][row]) * extents.z;
    return {c, e};
}

bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    // Boxes that merely touch count as intersecting.
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

}  // namespace engine
