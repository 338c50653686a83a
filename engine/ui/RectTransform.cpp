/*
 * Derives a widget's rectangle from its anchors, pivot and size delta, and keeps its local
 * position in step with them. The size is never stored: rect() recomputes it up the chain of
 * parents. Setters read anchoredPosition, change their fields, then call setAnchoredPosition,
 * which writes the position, records the reference point and parent used, and marks the canvas if
 * the shape changed. ApplyAnchors later compares that record with the current reference to shift
 * the widget after its parent was resized.
 */
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

UiRect UiRect::Intersect(const UiRect& a, const UiRect& b) {
    Vec2 lo{std::max(a.xMin(), b.xMin()), std::max(a.yMin(), b.yMin())};
    Vec2 hi{std::min(a.xMax(), b.xMax()), std::min(a.yMax(), b.yMax())};
    // Ranges 0..10 and 20..30 give lo 20 and hi 10; raising hi to 20 leaves a width of zero
    // instead of a negative one.
    hi = {std::max(hi.x, lo.x), std::max(hi.y, lo.y)};
    return MinMax(lo, hi);
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = ComponentCast<RectTransform>(go->transform())) return rt;
    ComponentRegistry::EnsureFactory<RectTransform>();  // so copies made by Instantiate stay rectangles
    return go->ReplaceTransform<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const { return ComponentCast<RectTransform>(parent()); }

UiRect RectTransform::parentRect() const {
    RectTransform* p = parentRectTransform();
    return p ? p->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    UiRect parent = parentRect();
    // With a parent 400 wide, anchors 0 and 1 and a delta of -20 the width is 380; a pivot of 0.5
    // then puts the left side at -190.
    Vec2 size = Mul(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference(const UiRect& parent) const {
    // With no parent rectangle the reference is the origin, so anchoredPosition equals the local
    // position.
    if (!parentRectTransform()) return {};
    Vec2 lo = parent.min() + Mul(parent.size(), anchorMin_);
    Vec2 hi = parent.min() + Mul(parent.size(), anchorMax_);
    // For a parent spanning -200..200, anchors 0.25 and 0.75 lie at -100 and 100, and a pivot of
    // 0.25 puts the reference at -50.
    return lo + Mul(hi - lo, pivot_);
}

Vec2 RectTransform::anchoredPosition() const {
    Vec2 local{localPosition().x, localPosition().y};
    // Until the position has caught up with a resized parent, it is still placed against the old
    // reference point; anchoredPosition does not change when the parent is resized.
    if (applied_ && appliedParent_ == parent()) return local - appliedReference_;
    return local - CurrentReference();
}

void RectTransform::SetLocalXY(Vec2 xy) {
    const Vec3& p = localPosition();
    if (p.x != xy.x || p.y != xy.y) setLocalPosition({xy.x, xy.y, p.z});
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    // Taken after the caller has changed its fields, so the position is set against the new
    // anchors and pivot.
    Vec2 ref = CurrentReference();
    SetLocalXY(ref + v);
    appliedReference_ = ref;
    appliedParent_ = parent();
    applied_ = true;
    NoteChange();
}

void RectTransform::NoteChange() {
    // Position is not part of the shape, so a plain move asks for no layout.
    Shape now{anchorMin_, anchorMax_, pivot_, sizeDelta_};
    if (now == noted_) return;
    noted_ = now;
    MarkLayoutDirty();
}

void RectTransform::MarkLayoutDirty() {
    Canvas* top = nullptr;
    for (Transform* t = this; t; t = t->parent())
        if (GameObject* go = t->gameObject())
            if (auto* c = go->GetComponent<Canvas>()) top = c;
    if (top) top->MarkLayoutDirty();
}

void RectTransform::setAnchorMin(Vec2 v) {
    // Must be read before the anchors change: a rectangle not yet placed is measured against the
    // reference those anchors define.
    Vec2 ap = anchoredPosition();
    anchorMin_ = v;
    setAnchoredPosition(ap);
}

void RectTransform::setAnchorMax(Vec2 v) {
    Vec2 ap = anchoredPosition();
    anchorMax_ = v;
    setAnchoredPosition(ap);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    Vec2 ap = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(ap);
}

void RectTransform::setPivot(Vec2 v) {
    Vec2 ap = anchoredPosition();
    pivot_ = v;
    setAnchoredPosition(ap);
}

void RectTransform::setSizeDelta(Vec2 v) {
    Vec2 ap = anchoredPosition();
    sizeDelta_ = v;
    setAnchoredPosition(ap);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::setOffsetMin(Vec2 v) {
    // Read first, since it depends on sizeDelta_. With the upper corner at 50, moving the lower
    // one to -30 gives size 80 and, for a pivot of 0.5, position 10.
    Vec2 upper = offsetMax();
    sizeDelta_ = upper - v;
    setAnchoredPosition(v + Mul(sizeDelta_, pivot_));
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 lower = offsetMin();
    sizeDelta_ = v - lower;
    setAnchoredPosition(lower + Mul(sizeDelta_, pivot_));
}

void RectTransform::StretchToParent(float inset) {
    setAnchors({0, 0}, {1, 1});
    setOffsetMin({inset, inset});
    setOffsetMax({-inset, -inset});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    Vec2 ap = anchoredPosition();
    Vec2 sd = sizeDelta_;
    // The anchors already supply part of the size: for 300 in a parent of 400 with anchors 0 and 1
    // the delta is -100.
    At(sd, a) = size - At(parentRect().size(), a) * (At(anchorMax_, a) - At(anchorMin_, a));
    sizeDelta_ = sd;
    setAnchoredPosition(ap);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool farEdge = edge == Edge::Top || edge == Edge::Right;
    float anchor = farEdge ? 1.0f : 0.0f;
    // Both components are read so that the other axis keeps its position.
    Vec2 ap = anchoredPosition();
    At(anchorMin_, a) = anchor;
    At(anchorMax_, a) = anchor;
    At(sizeDelta_, a) = size;
    // Offsets from a far edge point inwards and are negative: inset 10, size 40 and pivot 0.5 put
    // the pivot at -30 from the top, or at +30 from the bottom.
    At(ap, a) = farEdge ? -inset - size * (1 - At(pivot_, a)) : inset + size * At(pivot_, a);
    setAnchoredPosition(ap);
}

void RectTransform::ApplyAnchors() {
    Vec2 ref = CurrentReference();
    if (applied_ && appliedParent_ == parent()) {
        Vec2 local{localPosition().x, localPosition().y};
        // If the parent widens from 400 to 600, a widget anchored to its right edge has its
        // reference go from 200 to 300 and moves by 100.
        if (!(ref == appliedReference_)) SetLocalXY(local + ref - appliedReference_);
    }
    // A first placement, or a new parent: the position stays where it is and is read against the
    // new reference from now on.
    appliedReference_ = ref;
    appliedParent_ = parent();
    applied_ = true;
}

void RectTransform::ApplyAnchorsUpwards() {
    RectTransform* chain[64];
    int n = 0;
    // Climbs until a parent is no rectangle, or 64 levels have been collected.
    for (RectTransform* t = this; t && n < 64; t = t->parentRectTransform()) chain[n++] = t;
    for (int i = n - 1; i >= 0; --i) chain[i]->ApplyAnchors();
}

void RectTransform::ApplyAnchorsDownwards() {
    // Descent stops at a child that is no rectangle.
    ApplyAnchors();
    for (Transform* c : children())
        if (auto* rt = ComponentCast<RectTransform>(c)) rt->ApplyAnchorsDownwards();
}

void RectTransform::GetLocalCorners(Vec3 (&corners)[4]) const {
    UiRect r = rect();
    corners[0] = {r.xMin(), r.yMin(), 0};
    corners[1] = {r.xMin(), r.yMax(), 0};
    corners[2] = {r.xMax(), r.yMax(), 0};
    corners[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 (&corners)[4]) {
    // Ancestors are brought up to date first; otherwise the corners would come from positions that
    // predate a parent's resize.
    ApplyAnchorsUpwards();
    GetLocalCorners(corners);
    for (Vec3& c : corners) c = TransformPoint(c);
}

void RectTransform::Reflect(Fields& f) {
    Transform::Reflect(f);
    // Read after the base fields, so it reflects a local position they have just set.
    Vec2 ap = anchoredPosition();
    // The visitor may write straight into the fields, past the setters. Comparing before and after
    // tells reading from writing, and a mere read moves nothing.
    const Vec2 before[5] = {anchorMin_, anchorMax_, pivot_, sizeDelta_, ap};
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("pivot", pivot_);
    f("sizeDelta", sizeDelta_);
    f("anchoredPosition", ap);
    const Vec2 after[5] = {anchorMin_, anchorMax_, pivot_, sizeDelta_, ap};
    if (std::equal(std::begin(before), std::end(before), std::begin(after))) return;
    // A rectangle under no rectangle (a world-space canvas) is placed by its transform alone: its
    // anchoredPosition field must not override the position the transform was given.
    setAnchoredPosition(parentRectTransform() ? ap : before[4]);
}

}  // namespace engine
