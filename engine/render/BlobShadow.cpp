/*
 * Derives the disc from the object's world bounds, or from its transform when it has no mesh
 * renderer, then scales it by height above groundHeight.
 */
#include "engine/render/BlobShadow.hpp"

#include <algorithm>

#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

bool BlobShadow::Place(Placement& out) const {
    Vec3 p = transform()->position();
    float r = radius;
    float bottom = p.y;
    if (auto* mr = gameObject()->GetComponent<MeshRenderer>()) {
        Bounds b = mr->worldBounds();
        if (r <= 0) r = std::max(b.extents.x, b.extents.z) * 1.1f;
        p = b.center;
        bottom = b.min().y;
    }
    if (r <= 0) r = 0.5f;
    float height = bottom - groundHeight;
    if (height < -0.05f || opacity <= 0) return false;
    // A bottom up to 0.05 below ground clamps to rise 0. With the default fadeHeight 4, height 2
    // gives rise 0.5: alpha 0.175 and 0.825 of the radius.
    float rise = fadeHeight > 0 ? std::clamp(height / fadeHeight, 0.0f, 1.0f) : 0.0f;
    out.alpha = opacity * (1 - rise);
    if (out.alpha <= 0.002f) return false;
    out.radius = r * (1 - 0.35f * rise);
    out.center = {p.x, groundHeight, p.z};
    return true;
}

void BlobShadow::Reflect(Fields& f) {
    f("radius", radius);
    f("opacity", opacity);
    f("groundHeight", groundHeight);
    f("fadeHeight", fadeHeight);
}

}  // namespace engine
