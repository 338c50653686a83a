// Automatic layout: groups that place their children in a column, a row or a grid, elements that
// tell a group the size they want, and fitters that size a rectangle to its content (a scroll
// view's content list). The UI system lays every canvas out each frame; code that needs the result
// at once (to read a content size) calls LayoutRebuilder::ForceRebuildLayoutImmediate.
//
// Sizes are worked out per axis, horizontal first: the sizes a node wants are gathered bottom-up,
// then each group or fitter sets sizes and positions top-down.
#pragma once

#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    void Reflect(Fields& f) {
        f("left", left);
        f("right", right);
        f("top", top);
        f("bottom", bottom);
    }
};

// The sizes a widget asks of a group; a negative value leaves that size to the widget's content.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    void Reflect(Fields& f) override;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    RectTransform* rectTransform() const;
    void OnCreate() override;
    void Reflect(Fields& f) override;

    // Sizes this group wants along an axis (0 horizontal, 1 vertical), from its children's.
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };
    virtual Sizes CalculateAxis(int axis) = 0;
    // Sets the children's sizes and positions along an axis.
    virtual void SetAxis(int axis) = 0;

    // Children taking part in the layout (active, not ignoring it).
    std::vector<RectTransform*> LayoutChildren() const;
    // Where a child goes along an axis given the space and the child's size (alignment).
    float AlignOffset(int axis, float space) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children get their layout sizes (else they keep the size they have).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Children share the spare room (sizes when controlled, slots otherwise).
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    Sizes CalculateAxis(int axis) override;
    void SetAxis(int axis) override;
    void Reflect(Fields& f) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    Sizes ChildSizes(RectTransform* child, int axis) const;
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled row by row from the upper left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Sizes CalculateAxis(int axis) override;
    void SetAxis(int axis) override;
    void Reflect(Fields& f) override;
    // Columns the children are arranged in, for the current width.
    int ColumnCount(int childCount) const;
};

// Sizes its own rectangle to what its content asks for (a layout group's total, a text's extent).
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void OnCreate() override;
    void Reflect(Fields& f) override;
};

class LayoutRebuilder {
public:
    // Lays out the tree under `rect` now and places its widgets.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // The sizes a widget asks for along an axis: its LayoutElement, else its layout group, else
    // its graphic's content; zero when nothing asks.
    static LayoutGroup::Sizes SizesOf(RectTransform* rt, int axis);
    // When set, every layout component and graphic a layout reads is appended here (the UI
    // system watches their fields to know when a canvas needs laying out again).
    static inline std::vector<Component*>* readComponents = nullptr;
};

template <>
struct EnumTraits<GridLayoutGroup::Constraint> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<ContentSizeFitter::FitMode> {
    static const EnumInfo& Info();
};

}  // namespace engine
