/*
 * Finds a mask's bounds by taking its world corners through the canvas matrix and keeping the
 * extremes.
 */
#include "engine/ui/RectMask2D.hpp"

#include <algorithm>

namespace engine {

void RectMask2D::OnCreate() { RectTransform::Ensure(gameObject()); }

UiRect RectMask2D::CanvasRect(const Mat4& worldToCanvas) const {
    auto* rt = ComponentCast<RectTransform>(transform());
    if (!rt) return {};
    Vec3 corners[4];
    rt->GetWorldCorners(corners);
    // Starts inside out, so the first corner replaces both ends whatever its sign.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vec3& c : corners) {
        Vec3 p = worldToCanvas.MultiplyPoint3x4(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return UiRect::MinMax(lo, hi);
}

}  // namespace engine
