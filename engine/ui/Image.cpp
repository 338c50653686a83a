/*
 * Builds the quads and triangles that show a sprite, or a plain colour, in a widget's rectangle.
 * PopulateMesh works out the rectangle and the sprite's texture range, then hands both to the
 * method for the image type; Sliced falls back to Simple without a border, and Filled passes
 * radial fills to Radial. Partial fills are computed as fractions of a unit square and mapped by
 * Mix to positions and texture coordinates alike, so the picture is cropped and not squeezed.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.hpp"

namespace engine {

const EnumInfo& EnumTraits<Image::Type>::Info() {
    // The numbers must match the enum's values, which are not consecutive.
    static const EnumInfo info{"Image.Type", {{"Simple", 0}, {"Sliced", 1}, {"Filled", 3}}};
    return info;
}

const EnumInfo& EnumTraits<Image::FillMethod>::Info() {
    static const EnumInfo info{"Image.FillMethod", {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}}};
    return info;
}

namespace {

// Interpolates each axis by its own fraction: between (0, 0) and (10, 20), t = (0.5, 1) gives (5,
// 20).
Vec2 Mix(Vec2 lo, Vec2 hi, Vec2 t) { return {lo.x + (hi.x - lo.x) * t.x, lo.y + (hi.y - lo.y) * t.y}; }

void Quad(UiMesh& mesh, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Color& c, const std::shared_ptr<Texture>& tex) {
    // Callers rely on this to drop empty parts, such as the slices of a border that is zero on one
    // side.
    if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
    const Vec2 p[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
    const Vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvHi.y}, {uvHi.x, uvLo.y}};
    // Counter-clockwise from the bottom left: bottom-left, bottom-right, top-right, top-left.
    const Vec2 pc[4] = {p[0], p[3], p[2], p[1]};
    const Vec2 uvc[4] = {uv[0], uv[3], uv[2], uv[1]};
    mesh.AddQuad(pc, uvc, c, tex);
}

// Where a ray from the centre of the unit square at `angle` (radians) leaves it.
Vec2 SquareExit(float angle) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    // Stretches the direction until its longer component is 0.5. At 45 degrees both reach 0.5 and
    // the exit is the corner (1, 1); at 0 it is (1, 0.5).
    float k = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return Vec2{0.5f, 0.5f} + d * k;
}

}  // namespace

// Filled and Radial count on a value from 0 to 1.
void Image::setFillAmount(float v) { fillAmount_ = math::Clamp01(v); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->height);
}

float Image::PreferredSize(int axis) const {
    if (!sprite) return -1;
    return axis == 0 ? sprite->width : sprite->height;
}

UiRect Image::DrawRect() const {
    RectTransform* rt = rectTransform();
    UiRect r = rt ? rt->rect() : UiRect{};
    // Sizes of zero or less leave the rectangle as it is, which also keeps the divisions below
    // from dividing by zero.
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteRatio = sprite->width / sprite->height;
    Vec2 pivot = rt->pivot();
    // The sprite is relatively wider, so the width stays and the height shrinks. A 200 x 100
    // sprite in a 100 x 100 rectangle becomes 50 high, and a pivot y of 0.5 moves it up by 25.
    if (spriteRatio > r.width / r.height) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    // Sliced images cover the whole rectangle, so preserveAspect has no effect on them.
    UiRect r = (type == Type::Sliced) ? rectTransform()->rect() : DrawRect();
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    if (sprite && sprite->texture && sprite->texture->width() > 0 && sprite->texture->height() > 0) {
        float tw = static_cast<float>(sprite->texture->width());
        float th = static_cast<float>(sprite->texture->height());
        // Sprite pixels become fractions of the texture: x = 32 in a texture 128 wide gives 0.25.
        uvMin = {sprite->x / tw, sprite->y / th};
        uvMax = {(sprite->x + sprite->width) / tw, (sprite->y + sprite->height) / th};
    }
    switch (type) {
        case Type::Simple: Simple(mesh, r, uvMin, uvMax); break;
        case Type::Sliced: Sliced(mesh, r, uvMin, uvMax); break;
        case Type::Filled: Filled(mesh, r, uvMin, uvMax); break;
    }
}

void Image::Simple(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax) {
    Quad(mesh, r.min(), r.max(), uvMin, uvMax, drawColor(), sprite ? sprite->texture : nullptr);
}

void Image::Sliced(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax) {
    if (!sprite || !sprite->texture || (sprite->border == Vec4{})) return Simple(mesh, r, uvMin, uvMax);
    const Texture& tex = *sprite->texture;
    float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    Vec4 b = sprite->border;  // left, bottom, right, top in pixels
    // A multiplier of 2 draws a 16-pixel border 8 units wide; zero or less counts as 1.
    float k = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    float l = b.x * k, bo = b.y * k, ri = b.z * k, t = b.w * k;
    // Borders wider than the rectangle shrink together.
    if (l + ri > r.width && l + ri > 0) {
        float s = r.width / (l + ri);
        l *= s;
        ri *= s;
    }
    if (bo + t > r.height && bo + t > 0) {
        float s = r.height / (bo + t);
        bo *= s;
        t *= s;
    }
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    // Texture cuts use the unscaled border `b`, so a shrunken corner still shows its whole piece
    // of the sprite.
    const float us[4] = {sprite->x / tw, (sprite->x + b.x) / tw, (sprite->x + sprite->width - b.z) / tw,
                         (sprite->x + sprite->width) / tw};
    const float vs[4] = {sprite->y / th, (sprite->y + b.y) / th, (sprite->y + sprite->height - b.w) / th,
                         (sprite->y + sprite->height) / th};
    // Nine cells, row by row from the bottom left; the corners keep the border size while the
    // edges and the middle stretch.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Quad(mesh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, drawColor(),
                 sprite->texture);
}

void Image::Filled(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax) {
    // Covers the radial fill as well, which would otherwise emit a triangle with no area.
    if (fillAmount_ <= 0) return;
    auto tex = sprite ? sprite->texture : nullptr;
    Vec2 lo{0, 0}, hi{1, 1};  // the filled part, as fractions of the rectangle
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Any origin other than Right fills from the left. From the right, an amount of 0.25
            // sets lo.x to 0.75 and shows the right quarter of the sprite.
            if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) lo.x = 1 - fillAmount_;
            else hi.x = fillAmount_;
            break;
        case FillMethod::Vertical:
            if (fillOrigin == static_cast<int>(OriginVertical::Top)) lo.y = 1 - fillAmount_;
            else hi.y = fillAmount_;
            break;
        case FillMethod::Radial360: Radial(mesh, r, uvMin, uvMax); return;
    }
    Quad(mesh, Mix(r.min(), r.max(), lo), Mix(r.min(), r.max(), hi), Mix(uvMin, uvMax, lo), Mix(uvMin, uvMax, hi),
         drawColor(), tex);
}

// A fan from the centre: the exit point at the start angle, every corner the sweep passes, and the
// exit point at the end angle. fillAmount is the swept fraction of the full turn.
void Image::Radial(UiMesh& mesh, const UiRect& r, Vec2 uvMin, Vec2 uvMax) {
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    // fillOrigin is a plain int that can be loaded with any value, so it is clamped before it
    // indexes the table.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, hence the negative direction for a clockwise fill.
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = fillAmount_ * 2 * kPi;

    // At most six are used: the start, four corners and the end.
    Vec2 pts[8];
    int n = 0;
    pts[n++] = SquareExit(start);
    float cornerAt[4];
    for (int i = 0; i < 4; ++i) {
        float corner = kPi / 4 + i * kPi / 2;
        // Angle swept from the start until this corner is reached, brought into one positive turn
        // because fmod keeps the sign. Going clockwise from the bottom (-90 degrees), the
        // bottom-left corner at 225 gives -315, then 45.
        float s = std::fmod(dir * (corner - start), 2 * kPi);
        cornerAt[i] = s < 0 ? s + 2 * kPi : s;
    }
    int order[4] = {0, 1, 2, 3};
    // The fan must meet the corners in sweep order, which depends on origin and direction.
    std::sort(order, order + 4, [&](int a, int b) { return cornerAt[a] < cornerAt[b]; });
    // The strict bounds leave out a corner that coincides with the start or end point. A quarter
    // fill clockwise from the bottom passes just the bottom-left corner, which makes two
    // triangles.
    for (int i : order)
        if (cornerAt[i] > 0 && cornerAt[i] < sweep) pts[n++] = SquareExit(start + dir * cornerAt[i]);
    pts[n++] = SquareExit(start + dir * sweep);

    auto tex = sprite ? sprite->texture : nullptr;
    const Vec2 centre{0.5f, 0.5f};
    for (int i = 0; i + 1 < n; ++i) {
        Vec2 a = pts[i], b = pts[i + 1];
        if (dir < 0) std::swap(a, b);  // keep every triangle counter-clockwise
        const Vec2 p[3] = {Mix(r.min(), r.max(), centre), Mix(r.min(), r.max(), a), Mix(r.min(), r.max(), b)};
        const Vec2 uv[3] = {Mix(uvMin, uvMax, centre), Mix(uvMin, uvMax, a), Mix(uvMin, uvMax, b)};
        mesh.AddTriangle(p, uv, drawColor(), tex);
    }
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", spritePath_);
    // The flag is cleared once handled, so the sprite is loaded once per change and not on each
    // Reflect. An empty path leaves the current sprite in place.
    if (spritePath_.changed) {
        spritePath_.changed = false;
        if (!spritePath_.path.empty()) sprite = UiAssets::LoadSprite(spritePath_.path);
    }
    f("imageType", type);  // "type" names the component in templates
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    // Goes through a local copy so that a loaded value is clamped by the setter.
    float fill = fillAmount_;
    f("fillAmount", fill);
    setFillAmount(fill);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
    f("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
}

void Image::OnCopied(const Component& source) {
    // Reflect handles the sprite's path but not the pointer, so the pointer is taken over here.
    // Both images then share one Sprite, including one assigned from code without a path.
    if (auto* src = dynamic_cast<const Image*>(&source)) sprite = src->sprite;
}

}  // namespace engine
