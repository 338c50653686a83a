// An axis-aligned box, shared by the renderer (mesh bounds, culling) and physics (collider bounds).
#pragma once

#include "engine/math/Mat4.hpp"

namespace engine {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    // The box around this one after an affine transform.
    Bounds Transformed(const Mat4& m) const;
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& o) const;
};

}  // namespace engine
