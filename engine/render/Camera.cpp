/*
 * Turns a camera's fields and its object's transform into matrices, rays and point conversions,
 * and keeps the list of enabled cameras. Screen points pass through viewport space, where
 * pixelRect() gives the scale both ways; from there ViewDirection() and the transform lead to the
 * world. Nothing is cached, so a changed field or window size counts at the next call. The list is
 * shared by all scenes and holds bare pointers, filled and emptied by the enable and disable
 * hooks.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/platform/Platform.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

const EnumInfo& EnumTraits<CameraClear>::Info() {
    static const EnumInfo info{"CameraClear",
                               {{"Sky", int(CameraClear::Sky)},
                                {"SolidColor", int(CameraClear::SolidColor)},
                                {"DepthOnly", int(CameraClear::DepthOnly)},
                                {"Nothing", int(CameraClear::Nothing)}}};
    return info;
}

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// Clamps the edges, not the size, so a part off the screen is cut away: x -0.25 with width 0.5 on
// an 800 pixel screen gives 0 to 200. A negative size becomes 0.
PixelRect Camera::pixelRect() const {
    float w = float(Screen::width), h = float(Screen::height);
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.0f) * w, std::max(y1 - y0, 0.0f) * h};
}

float Camera::aspect() const {
    PixelRect r = pixelRect();
    // An empty rectangle gives 1, as WorldToViewportPoint() divides by this.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    return Mat4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    return Mat4::View(t->position(), t->rotation());
}

// With a 90 degree field of view and aspect 2, viewport (1, 0.5) gives (2, 0, 1).
Vec3 Camera::ViewDirection(float vx, float vy) const {
    float tanHalf = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
    return {(vx * 2 - 1) * tanHalf * aspect(), (vy * 2 - 1) * tanHalf, 1};
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    Vec3 v = worldToCameraMatrix().MultiplyPoint3x4(world);
    float tanHalf = std::tan(std::clamp(fieldOfView, 1e-3f, 179.0f) * kDeg2Rad * 0.5f);
    // Keeps the division finite in the lens's plane. Behind the lens z stays negative and mirrors
    // x and y, so callers must check the sign of the returned z.
    float z = std::fabs(v.z) > 1e-7f ? v.z : 1e-7f;
    float ndcX = v.x / (z * tanHalf * aspect());
    float ndcY = v.y / (z * tanHalf);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, v.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    // The direction has z = 1, so scaling it gives depth along the forward axis, not distance
    // along the ray.
    Vec3 view = ViewDirection(viewport.x, viewport.y) * viewport.z;
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
    PixelRect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
    PixelRect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
    Vec3 dir = ViewDirection(viewport.x, viewport.y);
    const Transform* t = transform();
    Quat q = t->rotation();
    return Ray(t->position() + q * (dir * nearClipPlane), q * dir);
}

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : Enabled()) {
        if (c->scene() != &scene) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

void Camera::OnEnable() {
    auto& all = Enabled();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// Erasing an absent pointer does nothing, so this may follow OnDisable(); without it a camera
// destroyed while enabled would dangle in the list.
Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("rect", rect);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("depth", depth);
    // Layer 31 is the sign bit, so negative masks are valid, the default -1 among them.
    f("cullingMask", cullingMask, {INT_MIN, INT_MAX});  // a bit per layer
}

}  // namespace engine
