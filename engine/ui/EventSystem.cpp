/*
 * Turns screen points into widget hits and pointer events into handler calls. A hit test shoots a
 * ray at each root canvas, tests the graphics on it and sorts the canvases, and the handler search
 * then climbs the hierarchy from the front hit. A press that finds a handler is stored under its
 * pointer id, and later moves, the release or a cancel act on that entry and do nothing for an
 * unknown id. Stored handlers are looked up again before each callback, since an earlier callback
 * may have disabled them. The last two methods convert between screen points and a widget's plane.
 */
#include "engine/ui/EventSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

namespace {

Canvas* RootCanvasOf(const GameObject* go) {
    Canvas* c = go->GetComponentInParent<Canvas>(true);
    return c ? c->rootCanvas() : nullptr;
}

// Where a canvas-space ray meets the plane z = 0 of a space `toLocal` leads to.
std::optional<Vec3> OnPlane(const Mat4& toLocal, const Vec3& origin, const Vec3& direction, bool allowBehind) {
    // The origin moves with the matrix's translation, the direction does not. With o.z = -10 and
    // d.z = 2, t is 5 and the ray meets the plane at o + 5d. A ray nearly parallel to the plane
    // has no usable crossing, and a negative t lies behind the origin, which only overlay callers
    // accept.
    Vec3 o = toLocal.MultiplyPoint3x4(origin);
    Vec3 d = toLocal.MultiplyVector(direction);
    if (std::fabs(d.z) < 1e-9f) return std::nullopt;
    float t = -o.z / d.z;
    if (t < 0 && !allowBehind) return std::nullopt;
    return o + d * t;
}

}  // namespace

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screen) {
    // Layout has to be current before rectangles are tested.
    ui_.UpdateLayout();
    struct CanvasHits {
        Canvas* canvas;
        float distance;
        std::vector<UiHit> hits;
    };
    std::vector<CanvasHits> perCanvas;
    for (Canvas* canvas : ui_.RootCanvases()) {
        auto ray = canvas->ScreenToCanvasRay(screen, screenToRay);
        if (!ray) continue;
        bool overlay = canvas->isOverlay();
        auto onCanvas = OnPlane(Mat4::Identity(), ray->origin, ray->direction, overlay);
        if (!onCanvas) continue;
        Vec2 point{onCanvas->x, onCanvas->y};
        // The quotient is the ray parameter: a crossing 10 units away along a direction of length
        // 2 gives 5, which worldScale then converts. The lower bound avoids dividing by zero.
        float distance = overlay ? 0 : (*onCanvas - ray->origin).Length() / std::max(ray->direction.Length(), 1e-9f) *
                                           ray->worldScale;
        CanvasHits entry{canvas, distance, {}};
        ui_.ForEachGraphic(*canvas, [&](const UiSystem::GraphicVisit& v) {
            if (!v.graphic->raycastTarget || !v.graphic->isActiveAndEnabled()) return;
            if (v.clip && !v.clip->Contains(point)) return;
            // Each graphic is tested on its own plane, so a tilted one can be hit at a different
            // place than the canvas point used for clipping.
            auto local = OnPlane(v.localToCanvas.Inverse(), ray->origin, ray->direction, overlay);
            if (local && v.graphic->ContainsLocalPoint({local->x, local->y}))
                entry.hits.push_back({v.graphic, canvas, point, distance});
        });
        std::reverse(entry.hits.begin(), entry.hits.end());  // drawn last, hit first
        if (!entry.hits.empty()) perCanvas.push_back(std::move(entry));
    }
    std::stable_sort(perCanvas.begin(), perCanvas.end(), [](const CanvasHits& a, const CanvasHits& b) {
        if (a.canvas->isOverlay() != b.canvas->isOverlay()) return a.canvas->isOverlay();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
        if (!a.canvas->isOverlay() && a.distance != b.distance) return a.distance < b.distance;
        // On a full tie the higher serial wins.
        return a.canvas->serial() > b.canvas->serial();
    });
    std::vector<UiHit> out;
    for (auto& c : perCanvas) out.insert(out.end(), c.hits.begin(), c.hits.end());
    return out;
}

GameObject* EventSystem::TopmostAt(Vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().graphic->gameObject();
}

PointerHandler* EventSystem::HandlerOf(const Ref<Component>& r) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return ComponentCast<PointerHandler>(c);
}

Component* EventSystem::FindHandler(GameObject* go, bool drag) {
    // A disabled handler is passed over and the climb goes on to the ancestors; a null start finds
    // nothing.
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components()) {
            auto* h = ComponentCast<PointerHandler>(c.get());
            if (h && c->isActiveAndEnabled() && (drag ? h->AcceptsDrag() : h->AcceptsPress())) return c.get();
        }
    return nullptr;
}

bool EventSystem::PointerDown(int pointerId, Vec2 screen) {
    // A repeated press with the same id first ends the old one, so its handler still gets its
    // OnPointerUp.
    if (HasPointer(pointerId)) CancelPointer(pointerId);
    GameObject* top = TopmostAt(screen);
    Component* press = FindHandler(top, false);
    Component* drag = FindHandler(top, true);
    if (!press && !drag) return false;
    PointerState s;
    s.data = {pointerId, screen, screen, {}, false, this, Ref<GameObject>(top)};
    s.press = press;
    s.drag = drag;
    PointerState& state = pointers_[pointerId] = s;
    if (PointerHandler* h = HandlerOf(state.drag)) h->OnInitializePotentialDrag(state.data);
    if (PointerHandler* h = HandlerOf(state.press)) h->OnPointerDown(state.data);
    return true;
}

bool EventSystem::PointerMove(int pointerId, Vec2 screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    PointerState& s = it->second;
    // The delta must be taken before the position is overwritten.
    s.data.delta = screen - s.data.position;
    s.data.position = screen;
    // Measured in a straight line from the press, not along the path: with a threshold of 10,
    // going from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!s.data.dragging && Vec2::Distance(screen, s.data.pressPosition) >= dragThreshold) {
        if (PointerHandler* d = HandlerOf(s.drag)) {
            s.data.dragging = true;
            // The drag takes over: the pressed button lets go without a click.
            if (s.press.get() != s.drag.get()) {
                if (PointerHandler* p = HandlerOf(s.press)) p->OnPointerUp(s.data);
                // Clearing the press keeps PointerUp from sending a second OnPointerUp.
                s.press.Reset();
            }
            d->OnBeginDrag(s.data);
        }
    }
    // The move that starts a drag gets OnBeginDrag and OnDrag in the same call.
    if (s.data.dragging) {
        if (PointerHandler* d = HandlerOf(s.drag)) d->OnDrag(s.data);
        return true;
    }
    // Without a live drag handler, leaving the pressed widget ends the press at once, even below
    // the drag threshold.
    if (!HandlerOf(s.drag) && HandlerOf(s.press) && FindHandler(TopmostAt(screen), false) != s.press.get()) {
        CancelPointer(pointerId);
        return false;
    }
    return true;
}

void EventSystem::PointerUp(int pointerId, Vec2 screen) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before any callback, so a handler that presses or cancels this id again
    // cannot disturb the state in use here.
    PointerState s = it->second;
    pointers_.erase(it);
    s.data.delta = screen - s.data.position;
    s.data.position = screen;
    if (PointerHandler* p = HandlerOf(s.press)) {
        p->OnPointerUp(s.data);
        // A click when the release is over the same widget (nothing else taking presses on top).
        if (!s.data.dragging && FindHandler(TopmostAt(screen), false) == s.press.get())
            if (PointerHandler* again = HandlerOf(s.press)) again->OnPointerClick(s.data);
    }
    if (s.data.dragging)
        if (PointerHandler* d = HandlerOf(s.drag)) d->OnEndDrag(s.data);
}

void EventSystem::CancelPointer(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerState s = it->second;
    pointers_.erase(it);
    if (PointerHandler* p = HandlerOf(s.press)) p->OnPointerUp(s.data);
    if (s.data.dragging)
        if (PointerHandler* d = HandlerOf(s.drag)) d->OnEndDrag(s.data);
}

std::optional<Vec2> EventSystem::ScreenToLocal(RectTransform& rt, Vec2 screen) {
    Canvas* canvas = RootCanvasOf(rt.gameObject());
    if (!canvas) return std::nullopt;
    auto ray = canvas->ScreenToCanvasRay(screen, screenToRay);
    if (!ray) return std::nullopt;
    rt.ApplyAnchorsUpwards();
    // Read right to left: canvas space to world, then world to the widget, matching the ray, which
    // is in canvas space.
    Mat4 canvasToLocal = rt.worldToLocalMatrix() * canvas->transform()->localToWorldMatrix();
    auto p = OnPlane(canvasToLocal, ray->origin, ray->direction, canvas->isOverlay());
    if (!p) return std::nullopt;
    // The point may lie outside the widget's rectangle, so a drag can continue past its edge.
    return Vec2{p->x, p->y};
}

std::optional<Vec2> EventSystem::ScreenPointOf(RectTransform& rt) {
    Canvas* canvas = RootCanvasOf(rt.gameObject());
    if (!canvas) return std::nullopt;
    ui_.UpdateLayout();
    rt.ApplyAnchorsUpwards();
    Vec2 c = rt.rect().center();
    Vec3 world = rt.TransformPoint({c.x, c.y, 0});
    if (!canvas->isOverlay()) {
        if (!worldToScreen) return std::nullopt;
        return worldToScreen(world);
    }
    Vec3 p = canvas->CanvasToDrawSpace().MultiplyPoint3x4(canvas->transform()->InverseTransformPoint(world));
    return Vec2{p.x, p.y};
}

}  // namespace engine
