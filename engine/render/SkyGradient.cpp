/*
 * Colours a grid of clip-space vertices with the sky seen through them. Build un-projects each
 * grid corner on the far plane, takes the direction from the eye to it and asks ColorAlong for the
 * colour, then joins the corners into one batch of triangles.
 */
#include "engine/render/SkyGradient.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Color SkyGradient::ColorAlong(const Vec3& direction, const Color& top, const Color& horizon) {
    const float length = std::sqrt(Vec3::Dot(direction, direction));
    const float height = length > 0 ? direction.y / length : 0;
    // A height of -0.02 or less gives the plain horizon and 0.6 or more the plain top; at 0.29, t
    // and eased are both 0.5 and the blend is about 0.55 of the top.
    const float t = std::clamp((height + 0.02f) / 0.62f, 0.0f, 1.0f);
    const float eased = t * t * (3 - 2 * t);
    return Color::Lerp(horizon, top, std::pow(eased, 0.85f)).WithAlpha(1);
}

void SkyGradient::Build(DrawList2D& list, const Mat4& inverseViewProjection, const Vec3& eye, const Color& top,
                        const Color& horizon) {
    list.Clear();
    list.vertices.reserve(size_t(kColumns + 1) * (kRows + 1));
    for (int row = 0; row <= kRows; ++row)
        for (int col = 0; col <= kColumns; ++col) {
            const float x = -1 + 2 * float(col) / kColumns, y = -1 + 2 * float(row) / kRows;
            const Vec4 far = inverseViewProjection * Vec4(x, y, 1, 1);
            const Vec3 direction = far.w != 0 ? far.xyz() * (1 / far.w) - eye : far.xyz();
            list.vertices.push_back({{x, y, 1}, {0.5f, 0.5f}, ColorAlong(direction, top, horizon)});
        }
    list.indices.reserve(size_t(kColumns) * kRows * 6);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            // The corners run counter-clockwise from the bottom left: for row 1, column 2, a = 11,
            // b = 12, c = 21, d = 20.
            const uint32_t a = uint32_t(row * (kColumns + 1) + col), b = a + 1, c = a + kColumns + 2, d = a + kColumns + 1;
            list.indices.insert(list.indices.end(), {a, b, c, a, c, d});
        }
    list.batches.push_back({nullptr, false, 0, uint32_t(list.indices.size())});
}

}  // namespace engine
