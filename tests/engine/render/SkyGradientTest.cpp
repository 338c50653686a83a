#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SkyGradient.hpp"

using namespace engine;

namespace {

// The sky as it was worked out for each pixel: the curve the grid's corners sample.
Color PerPixel(const Mat4& inverse, const Vec3& eye, float x, float y, const Color& top, const Color& horizon) {
    const Vec4 far = inverse * Vec4(x, y, 1, 1);
    const Vec3 d = far.xyz() * (1 / far.w) - eye;
    const float t = std::clamp((d.y / std::sqrt(Vec3::Dot(d, d)) + 0.02f) / 0.62f, 0.0f, 1.0f);
    return Color::Lerp(horizon, top, std::pow(t * t * (3 - 2 * t), 0.85f));
}

// The colour the rasteriser blends at (x, y) from the grid's triangles (a, b, c and a, c, d).
Color Blended(const DrawList2D& sky, float x, float y) {
    const float u = (x + 1) / 2 * SkyGradient::kColumns, v = (y + 1) / 2 * SkyGradient::kRows;
    const int col = std::min(int(u), SkyGradient::kColumns - 1), row = std::min(int(v), SkyGradient::kRows - 1);
    const float fu = u - col, fv = v - row;
    auto at = [&](int c, int r) { return sky.vertices[size_t(r * (SkyGradient::kColumns + 1) + c)].color; };
    const Color a = at(col, row), b = at(col + 1, row), c = at(col + 1, row + 1), d = at(col, row + 1);
    if (fu >= fv) return a + (b - a) * (fu - fv) + (c - a) * fv;  // triangle a, b, c
    return a + (c - a) * fu + (d - a) * (fv - fu);                   // triangle a, c, d
}

struct View {
    const char* name;
    Vec3 eye;
    Vec3 euler;  // pitch, yaw, roll in degrees
    float fov;
    float levels;  // the largest difference allowed, in levels of 255
};

// Across the viewport of cameras tipped down and up (as the game's are), the blended grid is the
// per-pixel sky to within a level of colour; rolled or very wide, within a few; and it lies on the
// far plane over the whole viewport.
TEST(SkyGradient, TheBlendedGridIsThePerPixelSkyWithinALevel) {
    const Color top(0.25f, 0.55f, 0.95f), horizon(0.92f, 0.96f, 1.0f);
    const View views[] = {{"course camera", {0, 4.5f, -8}, {22, 0, 0}, 60, 1},
                          {"looking up", {0, 1, 0}, {-35, 30, 0}, 60, 1},
                          {"rolled", {3, 2, -4}, {10, -20, 25}, 75, 3},
                          {"level, wide", {0, 1, 0}, {0, 0, 0}, 100, 3}};
    for (const View& view : views) {
        const Mat4 world = Mat4::TRS(view.eye, Quat::Euler(view.euler.x, view.euler.y, view.euler.z), {1, 1, 1});
        const Mat4 viewProj = Mat4::Perspective(view.fov, 9.0f / 19.5f, 0.3f, 1000) * world.Inverse();
        const Mat4 inverse = viewProj.Inverse();
        DrawList2D sky;
        SkyGradient::Build(sky, inverse, view.eye, top, horizon);
        ASSERT_EQ(sky.batches.size(), 1u) << view.name;
        ASSERT_EQ(sky.batches[0].indexCount, sky.indices.size()) << view.name;
        float worst = 0;
        for (const Vertex2D& v : sky.vertices) {
            EXPECT_EQ(v.position.z, 1) << view.name;
            EXPECT_EQ(v.color.a, 1) << view.name;
        }
        for (int j = 0; j <= 200; ++j)
            for (int i = 0; i <= 50; ++i) {
                const float x = -1 + 2 * i / 50.0f, y = -1 + 2 * j / 200.0f;
                const Color want = PerPixel(inverse, view.eye, x, y, top, horizon), got = Blended(sky, x, y);
                worst = std::max({worst, std::fabs(want.r - got.r), std::fabs(want.g - got.g), std::fabs(want.b - got.b)});
            }
        EXPECT_LT(worst * 255, view.levels) << view.name;
    }
}

TEST(SkyGradient, BelowTheHorizonIsTheHorizonAndStraightUpIsTheTop) {
    const Color top(0.1f, 0.2f, 0.9f), horizon(0.9f, 0.8f, 0.7f);
    EXPECT_EQ(SkyGradient::ColorAlong({0, -1, 1}, top, horizon), horizon);
    const Color up = SkyGradient::ColorAlong({0, 5, 0}, top, horizon);
    EXPECT_NEAR(up.r, top.r, 1e-6);
    EXPECT_NEAR(up.b, top.b, 1e-6);
    const Color rising = SkyGradient::ColorAlong({0, 0.3f, 1}, top, horizon);
    EXPECT_LT(rising.r, horizon.r);
    EXPECT_GT(rising.r, top.r);
}

}  // namespace
