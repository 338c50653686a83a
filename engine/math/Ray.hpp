// A half-line: where a ray starts and the unit direction it travels (camera picking, ray casts).
#pragma once

#include "engine/math/Vec.hpp"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    constexpr Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d.Normalized()) {}
    constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
