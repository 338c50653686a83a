/*
 * Converts between a finger's screen column and a sideways ground position, reading the lens as if
 * it framed a runner on the centre line. Drift measures how far the real lens stands from there,
 * CentredX takes that out, and Gain stretches what is left about the centre. GroundX and ScreenX
 * undo each other, so a change to one needs the matching change in the other.
 */
#include "game/runner/SteerFrame.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/CameraFollow.hpp"

namespace Orvane::SteerFrame {

namespace {

// Where the ray through (screenX, the screen row of `at`) of the centred lens meets the height of `at`.
float CentredX(const Cam& cam, float screenX, const engine::Vec3& at) {
    const engine::Camera& lens = *cam.ovCamera;
    const float drift = Drift(cam);
    // The lens itself is not moved: the point is shifted by the drift before it is projected, and
    // the hit is shifted back.
    engine::Vec3 row = lens.WorldToScreenPoint({at.x + drift, at.y, at.z});
    engine::Ray ray = lens.ScreenPointToRay({screenX, row.y, 0});
    // A ray almost level with the ground would divide by nearly zero below.
    if (std::fabs(ray.direction.y) < 1e-5f) return ray.origin.x - drift;
    float t = (at.y - ray.origin.y) / ray.direction.y;
    return ray.GetPoint(t).x - drift;
}

float ScreenWidth() { return static_cast<float>(engine::Screen::width); }

}  // namespace

float Drift(const Cam& cam) {
    const CameraFollow* follow = cam.cameraFollow();
    if (!follow || !follow->followAxis.x || !follow->followTarget) return 0;
    // The rig's aim for the same target moved onto the centre line, boxed as the rig is.
    engine::Vec3 target = follow->followTarget->position();
    engine::Vec3 velocity = follow->targetVelocity();
    float centred = follow->Aim({0, target.y, target.z}, {0, velocity.y, velocity.z}).x;
    if (!follow->hardFollow) centred = std::clamp(centred, follow->minP.x, follow->maxP.x);
    return cam.transform()->position().x - centred;
}

float Gain(const Cam& cam, const engine::Vec3& at) {
    const CameraFollow* follow = cam.cameraFollow();
    if (!cam.ovCamera || !follow || !follow->followAxis.x || follow->hardFollow) return 1;
    float half = std::fabs(CentredX(cam, ScreenWidth(), at) - CentredX(cam, ScreenWidth() / 2, at));
    float box = std::max(0.0f, (follow->maxP.x - follow->minP.x) / 2);
    // With 4 units in view each side and a box from -2 to 2, the gain is 1 + 2 / 4 = 1.5, so a
    // finger at the screen's edge reaches 1.5 * 4 = 6 units out.
    return half > 1e-3f ? 1 + box / half : 1;
}

float GroundX(const Cam& cam, float screenX, const engine::Vec3& at) {
    if (!cam.ovCamera) return at.x;
    float centre = CentredX(cam, ScreenWidth() / 2, at);
    return centre + Gain(cam, at) * (CentredX(cam, screenX, at) - centre);
}

float ScreenX(const Cam& cam, float groundX, const engine::Vec3& at) {
    if (!cam.ovCamera) return ScreenWidth() / 2;
    float centre = CentredX(cam, ScreenWidth() / 2, at);
    float x = centre + (groundX - centre) / Gain(cam, at);
    return cam.ovCamera->WorldToScreenPoint({x + Drift(cam), at.y, at.z}).x;
}

}  // namespace Orvane::SteerFrame
