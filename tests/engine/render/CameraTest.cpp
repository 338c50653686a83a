/*
 * Checks a camera's conversions between world, screen and viewport points, its rays, its
 * view-projection matrix and the choice of a scene's main camera. No window is opened: the fixture
 * sets a 600 by 1200 screen by hand and places one camera that is moved, tilted and turned, so
 * swapped axes or signs show in the numbers. Points go through a conversion and are compared with
 * its inverse, or with values worked out from the field of view; their z is the depth along the
 * lens's forward axis.
 */
#include <gtest/gtest.h>

#include "engine/app/EngineState.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"

using namespace engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " " << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, tol) << what << " " << a << " vs " << b;
    EXPECT_NEAR(a.z, b.z, tol) << what << " " << a << " vs " << b;
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = 600;
        Screen::height = 1200;
        GameObject* go = scene.CreateGameObject("Lens");
        go->transform()->SetPositionAndRotation({1, 6, -10}, Quat::Euler(30, 20, 0));
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 50;
    }
    EngineState state;  // the screen size set here is this test's alone
    // Built before the scene and destroyed after it, since members go in declaration order and
    // back, so the scene lives wholly inside this scope.
    EngineState::Scope scope{state};
    Scene scene;
    Camera* cam = nullptr;
};

// {1, 6, 5} is 15 units along z from a lens turned 20 degrees off that axis, more than the half
// width of about 13 degrees: it lands off screen, and the conversions must not clamp it.
const Vec3 kWorldPoints[] = {{0, 0, 0}, {1, 6, 5}, {-3, 0.5f, 12}, {4, -2, 30}, {2.5f, 8, 0}};

TEST_F(CameraTest, WorldToScreenAndBackIsTheSamePoint) {
    for (const Vec3& p : kWorldPoints) {
        Vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_GT(s.z, 0) << "in front of the lens: " << p;
        // A pixel alone fixes only a line of sight; the depth in s.z picks the point on it.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f, "screen round trip");
        Vec3 v = cam->WorldToViewportPoint(p);
        ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f, "viewport round trip");
        ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, "viewport to screen");
    }
}

TEST_F(CameraTest, ScreenPointRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    Vec3 forward = cam->transform()->forward(), eye = cam->transform()->position();
    for (const Vec3& p : kWorldPoints) {
        Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(p));
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
        // The dot product measures depth, not distance: away from the centre, a ray starts farther
        // from the eye than the near plane's depth.
        EXPECT_NEAR(Vec3::Dot(ray.origin - eye, forward), cam->nearClipPlane, 1e-4f);
        // With a unit direction, this is the distance along the ray to the place nearest p, which
        // must be p itself.
        float along = Vec3::Dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR(Vec3::Distance(ray.GetPoint(along), p), 0, 2e-3f) << p;
    }
}

TEST_F(CameraTest, FieldOfViewAndAspectSpanTheScreen) {
    const Transform* t = cam->transform();
    float d = 7;
    // The field of view is the full vertical angle, so half of 50 is used: at depth 7, halfH is
    // about 3.26 and halfW 1.63.
    float halfH = d * std::tan(25 * kDeg2Rad), halfW = halfH * 0.5f;  // aspect 600 / 1200
    Vec3 centre = cam->WorldToScreenPoint(t->position() + t->forward() * d);
    ExpectNear(centre, {300, 600, d}, 1e-3f, "centre");
    Vec3 topRight = t->position() + t->rotation() * Vec3{halfW, halfH, d};
    ExpectNear(cam->WorldToViewportPoint(topRight), {1, 1, d}, 1e-4f, "corner");
    EXPECT_NEAR(cam->aspect(), 0.5f, 1e-6f);
}

TEST_F(CameraTest, AViewportRectMapsItsOwnCornerToZeroAndItsFarCornerToOne) {
    // The right half and lower half of the screen: x 300 to 600, y 0 to 600, so the middle is 300
    // + 150 = 450 across and 300 up.
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    ExpectNear(cam->ScreenToViewportPoint({300, 0, 4}), {0, 0, 4}, 1e-6f, "low corner");
    ExpectNear(cam->ScreenToViewportPoint({600, 600, 4}), {1, 1, 4}, 1e-6f, "high corner");
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.5f, 4}), {450, 300, 4}, 1e-4f, "middle");
    EXPECT_NEAR(cam->aspect(), 300.0f / 600.0f, 1e-6f);
    // The lens's axis falls in the middle of its rectangle.
    const Transform* t = cam->transform();
    ExpectNear(cam->WorldToScreenPoint(t->position() + t->forward() * 3), {450, 300, 3}, 1e-3f, "axis");
}

TEST_F(CameraTest, ViewportPointsBeyondTheEdgesPlaceThingsJustOffScreen) {
    // A helper parked just past the right edge, low on the screen, 2.5 units from the lens.
    Vec3 p = cam->ViewportToWorldPoint({1.3f, 0.2f, 2.5f});
    EXPECT_NEAR(Vec3::Dot(p - cam->transform()->position(), cam->transform()->forward()), 2.5f, 1e-4f);
    ExpectNear(cam->WorldToViewportPoint(p), {1.3f, 0.2f, 2.5f}, 1e-4f, "parked");
}

TEST_F(CameraTest, PointsBehindTheLensHaveNegativeDepth) {
    Vec3 behind = cam->transform()->position() - cam->transform()->forward() * 5;
    EXPECT_NEAR(cam->WorldToScreenPoint(behind).z, -5, 1e-4f);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
    Mat4 vp = cam->viewProjectionMatrix();
    for (const Vec3& p : kWorldPoints) {
        // The matrix gives -1 to 1 across the view; half of that plus 0.5 is the viewport's 0 to
        // 1.
        Vec3 ndc = vp.MultiplyPoint(p);
        Vec3 v = cam->WorldToViewportPoint(p);
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    }
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneWhileEnabled) {
    GameObject* other = scene.CreateGameObject("Main");
    other->tag = "MainCamera";
    auto* tagged = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), tagged);
    // Without an enabled tagged camera, an untagged one serves; with that inactive too, the answer
    // is null.
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(scene), cam);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

// Two games in one process each see their own camera, whichever was enabled first.
TEST_F(CameraTest, MainCameraIsTheScenesOwn) {
    Scene other;
    GameObject* go = other.CreateGameObject("OtherMain");
    go->tag = "MainCamera";
    auto* theirs = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), cam);
    EXPECT_EQ(Camera::main(other), theirs);
    // The other scene's tagged camera is still enabled here, and must not fill the gap.
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

}  // namespace
