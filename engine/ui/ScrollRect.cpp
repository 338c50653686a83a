/*
 * Moves a content rectangle inside a view by dragging, gliding or setting a scroll position.
 * UpdateBounds measures both rectangles in view space, and CalculateOffset turns them into the
 * shift that closes a gap at an end, so it needs fresh bounds. The drag handlers place the content
 * directly; LateUpdate springs or glides it after the drag and samples its speed during it. Both
 * move it through SetContentAnchoredPosition, which raises onValueChanged, while SetNormalizedOn
 * writes the position itself and raises the same event.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.hpp"
#include "engine/time/Time.hpp"

namespace engine {

const EnumInfo& EnumTraits<ScrollRect::MovementType>::Info() {
    static const EnumInfo info{"ScrollRect.MovementType", {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}}};
    return info;
}

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content dragged `over` past its end shows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return over;
    // Rises towards viewSize without reaching it: in a view of 200, an overshoot of 100 gives (1 -
    // 1 / 1.275) * 200, about 43. The sign of `over` is kept.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * math::Sign(over);
}

}  // namespace

void ScrollRect::OnCreate() { RectTransform::Ensure(gameObject()); }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return ComponentCast<RectTransform>(transform());
}

bool ScrollRect::AcceptsDrag() const { return (horizontal || vertical) && content && isActiveAndEnabled(); }

void ScrollRect::UpdateBounds() {
    RectTransform* view = View();
    RectTransform* c = content.get();
    if (!view || !c) return;
    viewBounds_ = view->rect();
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const Vec3& w : corners) {
        Vec3 p = view->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as the view's size, held at the content's pivot side.
    Vec2 size = hi - lo, centre = (lo + hi) * 0.5f;
    for (int a = 0; a < 2; ++a) {
        float excess = At(viewBounds_.size(), a) - At(size, a);
        if (excess > 0) {
            // Growing about the pivot keeps that side in place: view 300, content 100 and pivot y
            // 1 give an excess of 200, so the centre drops by 100 and the top edge stays.
            At(centre, a) -= excess * (At(c->pivot(), a) - 0.5f);
            At(size, a) = At(viewBounds_.size(), a);
        }
    }
    contentBounds_ = UiRect::MinMax(centre - size * 0.5f, centre + size * 0.5f);
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
    if (horizontal) {
        // Content from 0 to 1000 in a view from 0 to 300, moved by +50, leaves a gap at the left;
        // minOffset is then -50 and closes it. Gaps up to 0.001 count as none.
        float minOffset = viewBounds_.xMin() - lo.x, maxOffset = viewBounds_.xMax() - hi.x;
        if (minOffset < -0.001f) offset.x = minOffset;
        else if (maxOffset > 0.001f) offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = viewBounds_.yMin() - lo.y, maxOffset = viewBounds_.yMax() - hi.y;
        if (maxOffset > 0.001f) offset.y = maxOffset;
        else if (minOffset < -0.001f) offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 current = c->anchoredPosition();
    // A switched-off axis keeps its present position, so a drag or glide along it neither moves
    // the content nor raises the event.
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->setAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::NormalizedOn(int a) {
    UpdateBounds();
    float hidden = At(contentBounds_.size(), a) - At(viewBounds_.size(), a);
    float viewMin = At(viewBounds_.min(), a), contentMin = At(contentBounds_.min(), a);
    if (hidden <= 0) return viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
    return (viewMin - contentMin) / hidden;
}

void ScrollRect::SetNormalizedOn(int a, float value) {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float hidden = At(contentBounds_.size(), a) - At(viewBounds_.size(), a);
    // The inverse of NormalizedOn: view 300, content 1000 and value 0.25 put the content's low
    // edge 0.25 * 700 = 175 below the view's. The value is not clamped, so one outside 0 to 1
    // places the content past an end.
    float contentMin = At(viewBounds_.min(), a) - value * hidden;
    Vec2 ap = c->anchoredPosition();
    float target = At(ap, a) + contentMin - At(contentBounds_.min(), a);
    if (std::fabs(At(ap, a) - target) <= 0.01f) return;
    At(ap, a) = target;
    c->setAnchoredPosition(ap);
    // Without this LateUpdate would glide the content away from the position just set.
    At(velocity, a) = 0;
    UpdateBounds();
    onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() { return NormalizedOn(1); }
void ScrollRect::setVerticalNormalizedPosition(float v) { SetNormalizedOn(1, v); }
float ScrollRect::horizontalNormalizedPosition() { return NormalizedOn(0); }
void ScrollRect::setHorizontalNormalizedPosition(float v) { SetNormalizedOn(0, v); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!view || !content || !e.eventSystem) return;
    auto local = e.eventSystem->ScreenToLocal(*view, e.position);
    if (!local) return;
    UpdateBounds();
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* view = View();
    if (!dragging_ || !view || !content || !e.eventSystem) return;
    auto local = e.eventSystem->ScreenToLocal(*view, e.position);
    if (!local) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so rubber-band shifts do not
    // build up from one event to the next.
    Vec2 position = contentStart_ + (*local - pointerStart_);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0) At(position, a) -= RubberDelta(At(offset, a), At(viewBounds_.size(), a));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity == Vec2{}))) {
        Vec2 ap = c->anchoredPosition();
        Vec2 position = ap;
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                float speed = At(velocity, a);
                At(position, a) = math::SmoothDamp(At(ap, a), At(ap, a) + At(offset, a), speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(velocity, a) = speed;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of the frame rate: 0.135 with a dt
                // of 1/60 keeps about 0.967 of the speed each frame.
                At(velocity, a) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity, a)) < 1) At(velocity, a) = 0;
                At(position, a) += At(velocity, a) * dt;
            } else {
                At(velocity, a) = 0;
            }
        }
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - ap);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 fresh = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends in about a sixth of the latest frame's speed at 60 frames a second, so one uneven
        // frame hardly changes the glide after release.
        velocity = Vec2::Lerp(velocity, fresh, std::min(1.0f, dt * 10));
    }
    // Recorded outside drags too, so the first frame of a drag is compared with the frame before
    // it and not with an old position.
    previousPosition_ = c->anchoredPosition();
}

void ScrollRect::Reflect(Fields& f) {
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("inertia", inertia);
    f("decelerationRate", decelerationRate);
}

}  // namespace engine
