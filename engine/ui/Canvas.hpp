// Canvas: the root of a widget tree. A screen overlay covers the screen and is scaled from the
// reference screen (1248 x 2688) by matching its width, its height or a mix; a world-space canvas
// is a rectangle in the scene (the phone's screen, markers along the track) measured in its
// transform's units. A canvas under another canvas is drawn as part of its root canvas.
//
// Canvas space is the root canvas rectangle's local space (origin at its pivot). Overlay draw lists
// are in screen pixels: screen = screen centre + scaleFactor * canvas point.
#pragma once

#include <functional>
#include <optional>

#include "engine/ui/RectTransform.hpp"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };
template <>
struct EnumTraits<RenderMode> {
    static const EnumInfo& Info();
};

// A ray from the camera through a screen point, in world space.
struct PointerRay {
    Vec3 origin;
    Vec3 direction;
};
using ScreenRayFn = std::function<std::optional<PointerRay>(Vec2 screen)>;

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1248, 2688};

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Higher is drawn later and hit first.
    int sortingOrder = 0;
    Vec2 referenceResolution = kReferenceResolution;
    // 0 matches the screen's width to the reference width, 1 its height, values between blend them.
    float matchWidthOrHeight = 0;
    // The widest screen (width over height) the layout is made for; a wider one (a tablet, a
    // desktop window pulled wide) is scaled as a screen that wide and as tall, so what is anchored
    // to the top and to the bottom never meets in the middle. 0: any width.
    float maxAspect = 0;
    // World-space canvases: screen pixels per canvas unit assumed when baking text, when the event
    // system cannot project points to the screen to measure it.
    float dynamicPixelsPerUnit = 100;

    RectTransform* rectTransform() const;
    // Canvas units to screen pixels (overlays); 1 for world-space canvases.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    bool isOverlay() const { return renderMode == RenderMode::ScreenSpaceOverlay; }

    // Overlays at the root: sizes the rectangle to the screen in canvas units and places the
    // transform so that world space is screen pixels.
    void UpdateRootRect();
    // Canvas space to the draw list's space (screen pixels for overlays, canvas space otherwise).
    Mat4 CanvasToDrawSpace() const;
    // The pointer's ray in canvas space: straight into the screen for overlays, the camera's ray
    // for world-space canvases (empty without a ray function). `worldScale` turns a parameter along
    // `direction` into world distance.
    struct CanvasRay {
        Vec3 origin;
        Vec3 direction;
        float worldScale = 0;
    };
    std::optional<CanvasRay> ScreenToCanvasRay(Vec2 screen, const ScreenRayFn& ray) const;
    // The canvas point under a screen point, with the distance from the camera (0 for overlays).
    // Empty when the ray misses the canvas plane or points away from it.
    std::optional<Vec2> ScreenToCanvas(Vec2 screen, const ScreenRayFn& ray, float* distance = nullptr) const;

    // Layout runs for a canvas only when something under it changed (rectangles, the hierarchy,
    // active and enabled flags mark it; the UI system also watches the layout components and
    // texts the last layout read).
    void MarkLayoutDirty() { layoutDirty_ = true; }
    bool layoutDirty() const { return layoutDirty_; }
    void ClearLayoutDirty() { layoutDirty_ = false; }

    void OnCreate() override;
    void OnEnable() override {
        UpdateRootRect();
        MarkLayoutDirty();
    }
    void Reflect(Fields& f) override;

private:
    bool layoutDirty_ = true;
};

}  // namespace engine
