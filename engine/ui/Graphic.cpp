/*
 * Carries widget geometry from local space through canvas space to the draw list, cutting it to
 * the clip rectangle on the way. Clipping has to happen between the two transforms, because the
 * rectangle is given in canvas space. A quad wholly inside goes out as one quad; other quads, and
 * all triangles, pass through AddPolygon, which clips them and emits a fan of triangles. The
 * Graphic methods at the end supply what widgets share: their rectangle, canvas, hit test and
 * saved fields.
 */
#include "engine/ui/Graphic.hpp"

#include "engine/ui/Canvas.hpp"

namespace engine {

// ------------------------------------------------------------------------------------ UiMesh

UiMesh::UiMesh(DrawList2D& out, const Mat4& localToCanvas, const Mat4& canvasToDraw, std::optional<UiRect> clip,
               float pixelsPerUnit, bool flatten)
    : out_(out),
      localToCanvas_(localToCanvas),
      canvasToDraw_(canvasToDraw),
      clip_(clip),
      pixelsPerUnit_(pixelsPerUnit),
      flatten_(flatten) {}

Vec3 UiMesh::ToDraw(const Vec3& canvasPoint) const {
    Vec3 p = canvasToDraw_.MultiplyPoint3x4(canvasPoint);
    if (flatten_) p.z = 0;
    return p;
}

void UiMesh::AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                     const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    Corner c[4];
    for (int i = 0; i < 4; ++i) c[i] = {localToCanvas_.MultiplyPoint3x4({corners[i].x, corners[i].y, 0}), uvs[i]};
    bool inside = true;
    // Testing the corners is enough: the clip rectangle is convex, so a quad with all four inside
    // lies inside entirely.
    if (clip_)
        for (auto& k : c) inside = inside && clip_->Contains({k.p.x, k.p.y});
    if (inside) {
        Vec3 p[4];
        for (int i = 0; i < 4; ++i) p[i] = ToDraw(c[i].p);
        out_.AddQuad(p, uvs, color, texture, alphaTexture);
        return;
    }
    AddPolygon(c, 4, color, texture, alphaTexture);
}

void UiMesh::AddTriangle(const Vec2 (&points)[3], const Vec2 (&uvs)[3], const Color& color,
                         const std::shared_ptr<Texture>& texture, bool alphaTexture) {
    Corner c[3];
    for (int i = 0; i < 3; ++i) c[i] = {localToCanvas_.MultiplyPoint3x4({points[i].x, points[i].y, 0}), uvs[i]};
    AddPolygon(c, 3, color, texture, alphaTexture);
}

namespace {

struct ClipCorner {
    Vec3 p;
    Vec2 uv;
};

// One Sutherland-Hodgman pass: keeps the part of the polygon where sign * (p[axis] - limit) >= 0.
int ClipAgainst(const ClipCorner* in, int n, ClipCorner* out, int axis, float limit, float sign) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipCorner& a = in[i];
        const ClipCorner& b = in[(i + 1) % n];
        float da = sign * (a.p[axis] - limit);
        float db = sign * (b.p[axis] - limit);
        // A corner exactly on the limit counts as inside.
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) {
            // The two distances lie on opposite sides of the limit, so the divisor is not zero.
            // With da = 3 and db = -1, t is 0.75, three quarters of the way from a to b.
            float t = da / (da - db);
            out[m++] = {Vec3::LerpUnclamped(a.p, b.p, t), Vec2::Lerp(a.uv, b.uv, t)};
        }
    }
    return m;
}

}  // namespace

void UiMesh::AddPolygon(Corner* corners, int count, const Color& color, const std::shared_ptr<Texture>& texture,
                        bool alphaTexture) {
    // A convex polygon of up to 4 corners gains at most one corner per clipping edge.
    ClipCorner a[8], b[8];
    // Eight slots hold the four starting corners plus one for each of the four clip edges; a
    // larger `count` would need larger arrays.
    for (int i = 0; i < count; ++i) a[i] = {corners[i].p, corners[i].uv};
    int n = count;
    // The passes alternate between the two arrays, as a pass cannot write over its own input.
    // Their even number leaves the result in `a`, where the unclipped case has it too.
    if (clip_) {
        n = ClipAgainst(a, n, b, 0, clip_->xMin(), 1);
        n = ClipAgainst(b, n, a, 0, clip_->xMax(), -1);
        n = ClipAgainst(a, n, b, 1, clip_->yMin(), 1);
        n = ClipAgainst(b, n, a, 1, clip_->yMax(), -1);
    }
    // The fan shares corner 0, which works because the polygon is convex: six corners give four
    // triangles, and fewer than three give none.
    for (int i = 1; i + 1 < n; ++i) {
        Vertex2D v0{ToDraw(a[0].p), a[0].uv, color};
        Vertex2D v1{ToDraw(a[i].p), a[i].uv, color};
        Vertex2D v2{ToDraw(a[i + 1].p), a[i + 1].uv, color};
        out_.AddTriangle(v0, v1, v2, texture, alphaTexture);
    }
}

// ------------------------------------------------------------------------------------ Graphic

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>(true);
    return c ? c->rootCanvas() : nullptr;
}

// rectTransform() only casts the object's transform, so a RectTransform has to be in place from
// the start.
void Graphic::OnCreate() { RectTransform::Ensure(gameObject()); }

bool Graphic::ContainsLocalPoint(Vec2 p) const {
    RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(p);
}

void Graphic::Reflect(Fields& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

}  // namespace engine
