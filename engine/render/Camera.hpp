// Camera: a perspective lens at its object's transform, looking down its forward (+z) axis.
// Screen points are pixels with the origin at the bottom left (engine::Screen); viewport points
// are the same relative to the camera's rectangle (0..1). The z of a point is its distance in
// front of the lens along the forward axis. None of the conversions needs a graphics context.
#pragma once

#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/math/Ray.hpp"
#include "engine/scene/Component.hpp"

namespace engine {

enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };

template <>
struct EnumTraits<CameraClear> {
    static const EnumInfo& Info();
};

// A rectangle in pixels.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Camera : public Component {
public:
    ~Camera() override;
    // --- fields -----------------------------------------------------------------------------------
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Vec4 rect{0, 0, 1, 1};  // normalised viewport: x, y, width, height
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor{0.53f, 0.76f, 0.96f, 1};
    int depth = 0;          // cameras draw in increasing depth
    int cullingMask = -1;   // layers drawn (bit per layer); all by default
    // The picture is drawn from this far off the lens (along its own axes), while every conversion
    // below keeps the lens's pose: a shake moves what is seen, not where a finger points. Not saved.
    Vec3 shakeOffset{};

    // --- lens -------------------------------------------------------------------------------------
    PixelRect pixelRect() const;
    float aspect() const;
    Mat4 projectionMatrix() const;
    // World to view space (left-handed, +z ahead); the transform's scale is ignored.
    Mat4 worldToCameraMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    bool Draws(int layer) const { return (uint32_t(cullingMask) >> layer) & 1u; }

    // --- conversions ------------------------------------------------------------------------------
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vec3 ScreenToWorldPoint(const Vec3& screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    // A ray from the near plane through the point, in world space (z of the point is ignored).
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    // --- cameras in the scene ---------------------------------------------------------------------
    // The scene's enabled camera tagged "MainCamera", else its first enabled one; null if none.
    static Camera* main(const Scene& scene);
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Direction in view space through a viewport point, with z = 1.
    Vec3 ViewDirection(float vx, float vy) const;
};

}  // namespace engine
