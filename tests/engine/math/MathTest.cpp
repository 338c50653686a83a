/*
 * Pins down the conventions of the math helpers: rotation signs and order, the clip range,
 * clamping and hex colour parsing. Rotations and matrices are compared by what they do to a
 * vector, not by their components.
 */
#include <gtest/gtest.h>

#include "engine/math/Mat4.hpp"
#include "engine/math/MathUtil.hpp"

using namespace engine;

static void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, PositivePitchTipsForwardDown) {
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

TEST(Quat, EulerAppliesRollThenPitchThenYaw) {
    Quat q = Quat::Euler(30, 40, 50);
    // In a product the rightmost rotation acts first, so this is roll, then pitch, then yaw.
    Quat manual = Quat::AngleAxis(40, Vec3::Up()) * Quat::AngleAxis(30, Vec3::Right()) *
                  Quat::AngleAxis(50, Vec3::Forward());
    Vec3 v{0.3f, -0.7f, 1.1f};
    ExpectNear(q * v, manual * v);
}

TEST(Quat, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 0}, {0, 0, 359}};
    for (const Vec3& e : cases) {
        // The same rotation can be written as different angle triples, so the angles may
        // legitimately differ from `e`; only their effect on a vector is compared.
        Vec3 back = Quat::Euler(e).EulerAngles();
        Vec3 v{0.2f, 0.5f, 1.0f};
        ExpectNear(Quat::Euler(back) * v, Quat::Euler(e) * v);
    }
}

TEST(Quat, LookRotationFacesTarget) {
    Vec3 dir = Vec3{1, 0, 1}.Normalized();
    ExpectNear(Quat::LookRotation(dir) * Vec3::Forward(), dir);
    // Up stays exactly up only because `dir` is horizontal.
    ExpectNear(Quat::LookRotation(dir) * Vec3::Up(), Vec3::Up());
}

TEST(Mat4, InverseUndoesTRS) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    Vec3 p{0.5f, -1, 2};
    ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
}

TEST(Mat4, PerspectiveMapsNearAndFarToClipRange) {
    Mat4 p = Mat4::Perspective(60, 0.5f, 0.3f, 100);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.3f}).z, -1, 1e-4);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1, 1e-4);
}

TEST(MathUtil, AnglesAndSteps) {
    // The short way across 0: 20, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
    // 9 + 3 would pass the target, so the step stops at 10.
    EXPECT_FLOAT_EQ(math::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(math::Clamp(5.0f, 0.0f, 1.0f), 1);
    // A factor of 2 is clamped to 1 here, while the unclamped variant below extrapolates to 20.
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(math::LerpUnclamped(0, 10, 2), 20);
}

TEST(MathUtil, SmoothDampConvergesWithoutOvershoot) {
    // `v` carries the speed from one call to the next, so it has to live outside the loop.
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        x = math::SmoothDamp(x, 10, v, 0.3f, 0.02f);
        EXPECT_LE(x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 1e-3);
}

TEST(Color, ParsesHex) {
    Color c;
    ASSERT_TRUE(Color::FromHex("#FF8000", c));
    EXPECT_FLOAT_EQ(c.r, 1);
    // 0x80 is 128 / 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(c.g, 0.5, 0.01);
    EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_FALSE(Color::FromHex("#FF80", c));
    EXPECT_FALSE(Color::FromHex("GG0000", c));
}
