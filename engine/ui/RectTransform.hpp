// RectTransform: the placement of a UI widget as a rectangle anchored inside its parent's rectangle.
//
// The anchors (anchorMin, anchorMax) are fractions of the parent's rectangle; the rectangle's
// corners sit at offsetMin from the lower-left anchor and offsetMax from the upper-right one. The
// pivot (a fraction of the rectangle itself) is the origin of the widget's local space, and
// anchoredPosition is the pivot's position relative to the anchor reference point (the anchors
// interpolated by the pivot). sizeDelta = offsetMax - offsetMin, so with both anchors at one point
// it is the rectangle's size.
//
// The transform's local position stays the truth: anchoredPosition is read from it, and when the
// parent's rectangle changes size, the position is shifted with its anchor reference point (the UI
// system does that each frame, GetWorldCorners and rect queries do it on demand). Moving the widget
// through the plain Transform API therefore works too. A rectangle whose parent is no rectangle
// (a world-space canvas placed in the scene) is placed by its transform alone.
#pragma once

#include "engine/scene/GameObject.hpp"

namespace engine {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr UiRect MinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    // Overlap of two rectangles (zero-sized when they do not meet).
    static UiRect Intersect(const UiRect& a, const UiRect& b);
    constexpr bool operator==(const UiRect&) const = default;
};

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    // The object's RectTransform, replacing its plain transform if it has none yet.
    static RectTransform* Ensure(GameObject* go);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    // Changing anchors or the pivot keeps anchoredPosition and sizeDelta (the rectangle moves).
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);
    void setAnchoredPosition(Vec2 v);
    // Moving one corner keeps the other where it is.
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Stretch over the whole parent (anchors 0..1, offsets `inset` on every side).
    void StretchToParent(float inset = 0);

    // The rectangle in its own local space (origin at the pivot).
    UiRect rect() const;
    // The parent's rectangle, or an empty one at the origin when the parent is no rectangle.
    UiRect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]);
    void GetLocalCorners(Vec3 (&corners)[4]) const;

    // Sets the size along one axis keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rectangle to one edge of its parent at `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Shifts the local position with the anchor reference point when the parent's rectangle has
    // changed since the last call; this and every ancestor rectangle, top-down.
    void ApplyAnchorsUpwards();
    // This rectangle and every descendant rectangle, top-down.
    void ApplyAnchorsDownwards();

    void Reflect(Fields& f) override;
    void OnLayoutInputChanged() override { MarkLayoutDirty(); }
    // Asks the canvas this rectangle is drawn in (the topmost one above it) for a layout.
    void MarkLayoutDirty();

private:
    // Marks the canvas when the rectangle differs from when it last did (setters that change
    // nothing leave the layout clean).
    void NoteChange();
    struct Shape {
        Vec2 anchorMin, anchorMax, pivot, sizeDelta;
        bool operator==(const Shape&) const = default;
    };
    Shape noted_{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

    Vec2 AnchorReference(const UiRect& parent) const;
    Vec2 CurrentReference() const { return AnchorReference(parentRect()); }
    void ApplyAnchors();
    // Sets the local x, y keeping z; only when it changes, so untouched widgets stay clean.
    void SetLocalXY(Vec2 xy);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // The anchor reference point (and the parent it belonged to) the local position was last
    // placed against.
    Vec2 appliedReference_{};
    const Transform* appliedParent_ = nullptr;
    bool applied_ = false;
};

}  // namespace engine
