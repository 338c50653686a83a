// Graphic: a widget that draws (Image, Text) and can be hit by the pointer. Each frame the UI
// system asks it for its geometry in its own local space through a UiMesh, which maps the geometry
// to the canvas's draw list and clips it to the masks above it.
#pragma once

#include <memory>
#include <optional>

#include "engine/render/Draw2D.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Canvas;

class UiMesh {
public:
    // `localToCanvas` places the graphic in canvas space, where `clip` (if any) applies;
    // `canvasToDraw` maps canvas space to the draw list. `pixelsPerUnit`: screen pixels per local
    // unit, for text baked at the size it will be seen at.
    UiMesh(DrawList2D& out, const Mat4& localToCanvas, const Mat4& canvasToDraw, std::optional<UiRect> clip,
           float pixelsPerUnit, bool flatten);

    // Corners counter-clockwise from the bottom left.
    void AddQuad(const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                 const std::shared_ptr<Texture>& texture, bool alphaTexture = false);
    void AddTriangle(const Vec2 (&points)[3], const Vec2 (&uvs)[3], const Color& color,
                     const std::shared_ptr<Texture>& texture, bool alphaTexture = false);
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    struct Corner {
        Vec3 p;  // canvas space
        Vec2 uv;
    };
    void AddPolygon(Corner* corners, int count, const Color& color, const std::shared_ptr<Texture>& texture,
                    bool alphaTexture);
    Vec3 ToDraw(const Vec3& canvasPoint) const;

    DrawList2D& out_;
    Mat4 localToCanvas_;
    Mat4 canvasToDraw_;
    std::optional<UiRect> clip_;
    float pixelsPerUnit_;
    bool flatten_;  // overlays: z = 0
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes part in pointer hit tests.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The root canvas drawing this graphic, or null.
    Canvas* canvas() const;

    // A multiplier on `color` set by widgets such as a button's state tint; not saved.
    const Color& tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    Color drawColor() const { return color * tint_; }

    virtual void PopulateMesh(UiMesh& mesh) = 0;
    // Hit test of a point in local space; the rectangle by default.
    virtual bool ContainsLocalPoint(Vec2 p) const;
    // Size the graphic asks for along an axis (0 horizontal, 1 vertical) in layouts, or -1.
    virtual float PreferredSize(int axis) const { return -1; }

    void OnCreate() override;
    void Reflect(Fields& f) override;

private:
    Color tint_ = Color::White();
};

}  // namespace engine
