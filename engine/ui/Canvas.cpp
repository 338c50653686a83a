/*
 * Finds a canvas's root, fits a root overlay to the screen and maps screen points into canvas
 * space. scaleFactor is the shared measure: UpdateRootRect divides the screen by it to size the
 * rectangle, and CanvasToDrawSpace and the overlay ray apply the same scale and screen centre in
 * opposite directions, so drawing and hit-testing agree only while all three match.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/platform/Platform.hpp"
#include "engine/math/MathUtil.hpp"

namespace engine {

const EnumInfo& EnumTraits<RenderMode>::Info() {
    static const EnumInfo info{"RenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 2}}};
    return info;
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

void Canvas::OnCreate() { RectTransform::Ensure(gameObject()); }

float Canvas::scaleFactor() const {
    if (!isOverlay()) return 1;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0) return 1;
    float width = Screen::width;
    if (maxAspect > 0) width = std::min(width, Screen::height * maxAspect);
    float logW = std::log2(width / referenceResolution.x);
    float logH = std::log2(Screen::height / referenceResolution.y);
    // Blending logarithms gives a geometric mix: twice the reference width at the reference
    // height, matched at 0.5, gives 2^0.5, about 1.41, not 1.5.
    return std::exp2(math::LerpUnclamped(logW, logH, math::Clamp01(matchWidthOrHeight)));
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = rectTransform();
    if (!rt || !isOverlay() || !isRootCanvas()) return;
    float s = scaleFactor();
    // Uses the full width even where maxAspect capped the scale, so the rectangle still covers a
    // wider screen.
    Vec2 size{Screen::width / s, Screen::height / s};
    // Each setter runs only on a difference, since rectangle changes mark the layout dirty.
    if (!(rt->pivot() == Vec2{0.5f, 0.5f})) rt->setPivot({0.5f, 0.5f});
    if (!(rt->sizeDelta() == size)) rt->setSizeDelta(size);
    if (rt->parent()) return;  // nested under a scene object: its placement is the scene's business
    Vec3 centre{Screen::width * 0.5f, Screen::height * 0.5f, 0};
    if (!(rt->localPosition() == centre)) rt->setLocalPosition(centre);
    if (!(rt->localRotation() == Quat::Identity())) rt->setLocalRotation(Quat::Identity());
    if (!(rt->localScale() == Vec3{s, s, 1})) rt->setLocalScale({s, s, 1});
}

Mat4 Canvas::CanvasToDrawSpace() const {
    if (!isOverlay()) return Mat4::Identity();
    float s = scaleFactor();
    return Mat4::Translate({Screen::width * 0.5f, Screen::height * 0.5f, 0}) * Mat4::Scale({s, s, 1});
}

std::optional<Canvas::CanvasRay> Canvas::ScreenToCanvasRay(Vec2 screen, const ScreenRayFn& ray) const {
    if (isOverlay()) {
        float s = scaleFactor();
        // Starts one unit before the plane z = 0, so ScreenToCanvas gets t = 1; the zero
        // worldScale makes its distance 0.
        Vec3 p{(screen.x - Screen::width * 0.5f) / s, (screen.y - Screen::height * 0.5f) / s, -1};
        return CanvasRay{p, {0, 0, 1}, 0};
    }
    if (!ray) return std::nullopt;
    std::optional<PointerRay> r = ray(screen);
    if (!r) return std::nullopt;
    Mat4 toLocal = transform()->worldToLocalMatrix();
    // The local direction is left unnormalized: t is then the same in both spaces, and t times the
    // world direction's length is the world distance.
    return CanvasRay{toLocal.MultiplyPoint3x4(r->origin), toLocal.MultiplyVector(r->direction), r->direction.Length()};
}

std::optional<Vec2> Canvas::ScreenToCanvas(Vec2 screen, const ScreenRayFn& ray, float* distance) const {
    std::optional<CanvasRay> r = ScreenToCanvasRay(screen, ray);
    if (!r || std::fabs(r->direction.z) < 1e-9f) return std::nullopt;  // parallel to the canvas
    float t = -r->origin.z / r->direction.z;
    if (t < 0) return std::nullopt;  // behind the camera
    if (distance) *distance = t * r->worldScale;
    Vec3 p = r->origin + r->direction * t;
    return Vec2{p.x, p.y};
}

void Canvas::Reflect(Fields& f) {
    f("renderMode", renderMode);
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("maxAspect", maxAspect);
    f("dynamicPixelsPerUnit", dynamicPixelsPerUnit);
}

}  // namespace engine
