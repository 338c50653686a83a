/*
 * Measures and places widgets one axis at a time over a tree of rectangles.
 * ForceRebuildLayoutImmediate runs LayoutAxis for the horizontal axis over the whole tree, then
 * for the vertical one. At each node an enabled fitter sizes the rectangle, the group then places
 * its children inside it, and the walk goes down into them. Measuring runs the other way: SizesOf
 * asks a group's CalculateAxis, which may ask SizesOf for each child. Component lookups go through
 * Enabled, which also feeds the shared readComponents list.
 */
#include "engine/ui/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.hpp"

namespace engine {

// The numbers repeat the enumerators' values in the header, so the two lists have to change
// together.
const EnumInfo& EnumTraits<GridLayoutGroup::Constraint>::Info() {
    static const EnumInfo info{"GridLayoutGroup.Constraint",
                               {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}}};
    return info;
}
const EnumInfo& EnumTraits<ContentSizeFitter::FitMode>::Info() {
    static const EnumInfo info{"ContentSizeFitter.FitMode",
                               {{"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2}}};
    return info;
}

namespace {

float SizeOn(const RectTransform* rt, int axis) { return axis == 0 ? rt->rect().width : rt->rect().height; }

// Places a child at `pos` from the parent's left (axis 0) or top (axis 1) edge with `size`.
void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Anchors the child to that parent edge, so whatever anchors it had along this axis are
    // overwritten by the layout.
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Does nothing while no list is set. A component that is looked up twice in one pass is appended
// twice.
void NoteRead(Component* c) {
    if (LayoutRebuilder::readComponents) LayoutRebuilder::readComponents->push_back(c);
}

template <typename T>
T* Enabled(GameObject* go) {
    T* c = go->GetComponent<T>();
    // Recorded before the enabled test, so a disabled component is on the list too and switching
    // it on can be noticed.
    if (c) NoteRead(c);
    return c && c->enabled() ? c : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------ LayoutElement

void LayoutElement::Reflect(Fields& f) {
    f("ignoreLayout", ignoreLayout);
    f("minWidth", minWidth);
    f("minHeight", minHeight);
    f("preferredWidth", preferredWidth);
    f("preferredHeight", preferredHeight);
    f("flexibleWidth", flexibleWidth);
    f("flexibleHeight", flexibleHeight);
}

// ------------------------------------------------------------------------------ LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

void LayoutGroup::OnCreate() { RectTransform::Ensure(gameObject()); }

void LayoutGroup::Reflect(Fields& f) {
    f("padding", padding);
    f("childAlignment", childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->children()) {
        auto* rt = ComponentCast<RectTransform>(t);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        // Only an enabled LayoutElement can take its child out of the layout.
        if (auto* le = Enabled<LayoutElement>(rt->gameObject()); le && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Splits the anchor's value into a column (remainder by 3) and a row (quotient by 3), each worth
// half the spare space per step. Value 5 with 40 units spare gives 40 horizontally (step 2) and 20
// vertically (step 1). Negative space gives a negative offset, so content that is too large
// overflows by the same rule.
float LayoutGroup::AlignOffset(int axis, float space) const {
    int a = static_cast<int>(childAlignment);
    int step = axis == 0 ? a % 3 : a / 3;  // left/centre/right, upper/middle/lower
    return space * 0.5f * step;
}

// ------------------------------------------------------------------------------ rows and columns

LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis) const {
    Sizes s;
    if (Controls(axis)) {
        s = LayoutRebuilder::SizesOf(child, axis);
    } else {
        // An uncontrolled child is taken at its present size for both minimum and preferred, so it
        // cannot be squeezed. Its LayoutElement can still make its slot flexible.
        float size = SizeOn(child, axis);
        s = {size, size, 0};
        if (auto* le = Enabled<LayoutElement>(child->gameObject()); le && le->flexibleWidth >= 0 && axis == 0)
            s.flexible = le->flexibleWidth;
        if (auto* le = Enabled<LayoutElement>(child->gameObject()); le && le->flexibleHeight >= 0 && axis == 1)
            s.flexible = le->flexibleHeight;
    }
    // Raises the weight to at least 1, so a child that asked for no flexibility still gets a
    // share, while a larger weight is kept.
    if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::CalculateAxis(int axis) {
    // True when the axis is the one the children are lined up on: vertical for a column,
    // horizontal for a row.
    bool along = (axis == 1) == vertical_;
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    Sizes total{pad, pad, 0};
    auto children = LayoutChildren();
    for (RectTransform* c : children) {
        Sizes s = ChildSizes(c, axis);
        if (along) {
            // Along the line sizes add up, each with a gap after it; across it the largest child
            // decides.
            total.min += s.min + spacing;
            total.preferred += s.preferred + spacing;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Takes back the gap counted after the last child. An empty group never added one and stays at
    // its padding.
    if (along && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    total.preferred = std::max(total.preferred, total.min);
    return total;
}

void HorizontalOrVerticalLayoutGroup::SetAxis(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    bool along = (axis == 1) == vertical_;
    float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float space = SizeOn(self, axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    auto children = LayoutChildren();
    // Reverses only this local list; the order in the hierarchy is untouched.
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    if (!along) {
        for (RectTransform* c : children) {
            Sizes s = ChildSizes(c, axis);
            // Across the line, a controlled child without flexibility gets the space held between
            // its minimum and preferred sizes. With minimum 20 and preferred 50, a space of 80
            // gives 50 and a space of 10 gives 20. A flexible child may grow to the full space.
            float size = Controls(axis) ? math::Clamp(space, s.min, s.flexible > 0 ? space : s.preferred)
                                        : SizeOn(c, axis);
            SetChildAlongAxis(c, axis, start + AlignOffset(axis, space - size), size);
        }
        return;
    }

    // All children are measured before any is placed, because each slot depends on the sums.
    std::vector<Sizes> sizes;
    float sumMin = 0, sumPreferred = 0, sumFlexible = 0;
    for (RectTransform* c : children) {
        sizes.push_back(ChildSizes(c, axis));
        sumMin += sizes.back().min;
        sumPreferred += sizes.back().preferred;
        sumFlexible += sizes.back().flexible;
    }
    // The test for no children matters: size() is unsigned, and 0 - 1 would wrap to a huge number.
    float gaps = children.empty() ? 0 : spacing * (children.size() - 1);
    float surplus = space - sumPreferred - gaps;
    float flexShare = 0, minToPreferred = 1;
    if (surplus > 0 && sumFlexible > 0) flexShare = surplus / sumFlexible;
    // Short of room, every child shrinks by the same fraction of its range from preferred to
    // minimum. Three children of minimum 50 and preferred 100, with gaps of 10 in a space of 300,
    // give (300 - 20 - 150) / 150 = 0.867, so slots of about 93.3. The clamp stops at the minimum
    // sizes, and the second condition avoids dividing by zero.
    if (surplus < 0 && sumPreferred > sumMin)
        minToPreferred = math::Clamp01((space - gaps - sumMin) / (sumPreferred - sumMin));
    std::vector<float> slots;
    float used = gaps;
    for (const Sizes& s : sizes) {
        slots.push_back(math::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * flexShare);
        used += slots.back();
    }
    // What is left over, or what overflows (children that cannot shrink to fit), goes to the
    // sides the alignment says: a centred row overflows both sides alike.
    float pos = start + AlignOffset(axis, space - used);
    for (size_t i = 0; i < children.size(); ++i) {
        const float slot = slots[i];
        if (Controls(axis)) {
            SetChildAlongAxis(children[i], axis, pos, slot);
        } else {
            // The child keeps its size and is aligned inside its slot, which may be wider than the
            // child.
            float size = SizeOn(children[i], axis);
            SetChildAlongAxis(children[i], axis, pos + AlignOffset(axis, slot - size), size);
        }
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f("spacing", spacing);
    f("childControlWidth", childControlWidth);
    f("childControlHeight", childControlHeight);
    f("childForceExpandWidth", childForceExpandWidth);
    f("childForceExpandHeight", childForceExpandHeight);
    f("reverseArrangement", reverseArrangement);
}

// ------------------------------------------------------------------------------ grid

int GridLayoutGroup::ColumnCount(int n) const {
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up, so the children fit in the given number of rows: 7 children in 3 rows need (7
        // + 3 - 1) / 3 = 3 columns.
        columns = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    } else if (RectTransform* rt = rectTransform()) {
        float width = rt->rect().width - padding.horizontal();
        // Adding one spacing to the width pairs each cell with a gap: width 320, cells of 100 and
        // spacing 10 give 330 / 110 = 3. The small term keeps an exact fit from being rounded down
        // to one column fewer.
        columns = std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    }
    // Never more columns than children, so alignment works on the columns really used; still 1
    // with no children.
    return std::clamp(columns, 1, std::max(1, n));
}

LayoutGroup::Sizes GridLayoutGroup::CalculateAxis(int axis) {
    int n = static_cast<int>(LayoutChildren().size());
    if (axis == 0) {
        // A flexible grid can shrink to one column and prefers a roughly square block: 7 children
        // give 3 columns.
        int minColumns = 1, preferredColumns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(n)))));
        if (constraint != Constraint::Flexible) minColumns = preferredColumns = ColumnCount(n);
        auto width = [&](int cols) { return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x; };
        return {width(minColumns), width(preferredColumns), 0};
    }
    // A flexible grid derives its columns from the current width, so the horizontal pass must have
    // set that width before the height is asked for.
    int columns = ColumnCount(n);
    // A fixed row count reserves height for all its rows, even when the children fill fewer.
    int rows = constraint == Constraint::FixedRowCount ? std::max(1, constraintCount) : (n + columns - 1) / columns;
    float height = padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
    return {height, height, 0};
}

void GridLayoutGroup::SetAxis(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = ColumnCount(n);
    int rows = (n + columns - 1) / columns;
    int count = axis == 0 ? columns : rows;
    float cell = axis == 0 ? cellSize.x : cellSize.y;
    float gap = axis == 0 ? spacing.x : spacing.y;
    // The cells and the gaps between them are aligned as one block, so a partly filled last row
    // starts at the first column.
    float block = count * cell + (count - 1) * gap;
    float space = SizeOn(self, axis) - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float start = static_cast<float>(axis == 0 ? padding.left : padding.top) + AlignOffset(axis, space - block);
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 5 lands in column 2 of row 1, both counted from 0.
        int index = axis == 0 ? i % columns : i / columns;
        SetChildAlongAxis(children[i], axis, start + index * (cell + gap), cell);
    }
}

void GridLayoutGroup::Reflect(Fields& f) {
    LayoutGroup::Reflect(f);
    f("cellSize", cellSize);
    f("spacing", spacing);
    f("constraint", constraint);
    f("constraintCount", constraintCount);
}

// ------------------------------------------------------------------------------ fitter

void ContentSizeFitter::OnCreate() { RectTransform::Ensure(gameObject()); }

void ContentSizeFitter::Reflect(Fields& f) {
    f("horizontalFit", horizontalFit);
    f("verticalFit", verticalFit);
}

// ------------------------------------------------------------------------------ rebuilder

LayoutGroup::Sizes LayoutRebuilder::SizesOf(RectTransform* rt, int axis) {
    LayoutGroup::Sizes s;
    GameObject* go = rt->gameObject();
    if (auto* group = Enabled<LayoutGroup>(go)) {
        s = group->CalculateAxis(axis);
    } else {
        // Graphics count only when there is no enabled group. The largest preferred size among
        // them wins, and they add no minimum.
        for (Graphic* g : go->GetComponents<Graphic>()) {
            NoteRead(g);
            if (g->enabled()) s.preferred = std::max(s.preferred, g->PreferredSize(axis));
        }
    }
    // Overrides the measured sizes field by field; a negative field leaves the measured value
    // alone.
    if (auto* le = Enabled<LayoutElement>(go)) {
        float min = axis == 0 ? le->minWidth : le->minHeight;
        float preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
        float flexible = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (min >= 0) s.min = min;
        if (preferred >= 0) s.preferred = preferred;
        if (flexible >= 0) s.flexible = flexible;
    }
    // A minimum above the preferred size lifts it: minimum 80 with preferred 50 gives 80 for both.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

namespace {

// Handles the node before its children, so each child is laid out inside the size its parent has
// just given it. Inactive children are skipped with everything below them.
void LayoutAxis(RectTransform* rt, int axis) {
    GameObject* go = rt->gameObject();
    // Must come before SetAxis, which divides up the rectangle's size as it finds it.
    if (auto* fitter = Enabled<ContentSizeFitter>(go)) {
        auto mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutGroup::Sizes s = LayoutRebuilder::SizesOf(rt, axis);
            float size = mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred;
            // Leaves the rectangle untouched when the size already matches within a small
            // tolerance, so a settled layout causes no new change.
            if (std::fabs(SizeOn(rt, axis) - size) > 1e-4f)
                rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                              size);
        }
    }
    if (auto* group = Enabled<LayoutGroup>(go)) group->SetAxis(axis);
    for (Transform* c : rt->children())
        if (auto* child = ComponentCast<RectTransform>(c); child && child->gameObject()->activeSelf())
            LayoutAxis(child, axis);
}

}  // namespace

// A null rectangle is ignored. The horizontal pass covers the whole tree first because heights can
// depend on widths, as in a flexible grid.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    LayoutAxis(rect, 0);
    LayoutAxis(rect, 1);
    // Ancestors are brought up to date before the descendants, whose positions build on them.
    rect->ApplyAnchorsUpwards();
    rect->ApplyAnchorsDownwards();
}

}  // namespace engine
