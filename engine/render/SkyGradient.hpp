// SkyGradient: the sky behind a camera as coloured triangles over its viewport, on the far plane.
// The sky's colour depends on the height of the view direction alone, a smooth curve of it: worked
// out at the corners of a grid fine enough that the straight blend between them is the curve to
// within a level or two of colour, the sky is drawn by the UI's program (one unfiltered fetch of a
// white texel a pixel) instead of a program of its own: a driver that compiles each program at its
// first draw, and a triangle set-up routine for each one's inputs (a software rasteriser), has
// fewer to make at every start, and no pixel pays for a power and a square root.
#pragma once

#include "engine/math/Mat4.hpp"
#include "engine/render/Draw2D.hpp"

namespace engine {

struct SkyGradient {
    static constexpr int kColumns = 8, kRows = 32;

    // The sky's colour looking along `direction` (any length): the horizon's below the horizon,
    // turning into the top's as the view rises.
    static Color ColorAlong(const Vec3& direction, const Color& top, const Color& horizon);

    // Fills `list` (replacing what it held) with the grid in clip space (x, y in -1..1, z = 1: the
    // far plane, behind everything drawn), coloured for the camera whose inverse view-projection
    // and position are given.
    static void Build(DrawList2D& list, const Mat4& inverseViewProjection, const Vec3& eye, const Color& top,
                      const Color& horizon);
};

}  // namespace engine
