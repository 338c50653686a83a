// EventSystem: finds the widget under a pointer on every canvas (world-space canvases through the
// camera's ray) and routes presses, releases and drags to the widgets' handlers.
//
// Hit order, topmost first: overlay canvases before world-space ones, higher sortingOrder first,
// then (world space) the nearer canvas; inside a canvas, what is drawn later (a later sibling, a
// child over its parent) is hit first. Only the topmost graphic counts: the handlers are looked for
// on it and its ancestors. A press that a handler takes (an interactable button, a scroll view)
// belongs to the UI until it is released, or until it is dragged off its button where nothing
// takes the drag: then the button lets go without a click and the pointer is the game's (a finger
// that lands on the phone's apps and slides away steers). Any other press is left to the game.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

class EventSystem;
class Graphic;
class UiSystem;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // screen pixels
    Vec2 pressPosition;  // where the press started
    Vec2 delta;          // since the previous event of this pointer
    bool dragging = false;
    EventSystem* eventSystem = nullptr;
    Ref<GameObject> hitAtPress;  // the topmost object under the press
};

// Implemented by widget components that react to the pointer.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether a press on this widget now belongs to it (a button that is interactable).
    virtual bool AcceptsPress() const { return false; }
    // Whether a drag started on this widget (or its children) moves it (a scroll view).
    virtual bool AcceptsDrag() const { return false; }
    virtual void OnPointerDown(PointerEventData& e) {}
    virtual void OnPointerUp(PointerEventData& e) {}
    // Released over the widget that took the press, without a drag in between.
    virtual void OnPointerClick(PointerEventData& e) {}
    // A press landed under a widget that may be dragged (a scroll view stops gliding).
    virtual void OnInitializePotentialDrag(PointerEventData& e) {}
    virtual void OnBeginDrag(PointerEventData& e) {}
    virtual void OnDrag(PointerEventData& e) {}
    virtual void OnEndDrag(PointerEventData& e) {}
};

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    Vec2 canvasPoint;      // on the canvas plane
    float distance = 0;    // from the camera (world-space canvases)
};

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    // The camera's ray through a screen point; world-space canvases are hit through it.
    ScreenRayFn screenToRay;
    // World point to screen pixels, for finding a world-space widget on screen (scripted taps).
    std::function<std::optional<Vec2>(const Vec3& world)> worldToScreen;
    // Pixels a pointer must move before a drag starts (and a pressed button lets go).
    float dragThreshold = 10;

    // Every raycast target under the point, topmost first.
    std::vector<UiHit> RaycastAll(Vec2 screen);
    GameObject* TopmostAt(Vec2 screen);
    bool IsOverUi(Vec2 screen) { return TopmostAt(screen) != nullptr; }

    // The pointer stream. PointerDown returns true when the UI takes the pointer.
    bool PointerDown(int pointerId, Vec2 screen);
    // False when the pointer is no longer the UI's (dragged off its button, let go without a click).
    bool PointerMove(int pointerId, Vec2 screen);
    void PointerUp(int pointerId, Vec2 screen);
    // Ends a pointer without a click (lost focus, gesture taken elsewhere).
    void CancelPointer(int pointerId);
    bool HasPointer(int pointerId) const { return pointers_.count(pointerId) != 0; }

    // The local point of a widget under a screen point (on its plane), for drag handlers.
    std::optional<Vec2> ScreenToLocal(RectTransform& rt, Vec2 screen);
    // Where the centre of a widget is on screen.
    std::optional<Vec2> ScreenPointOf(RectTransform& rt);

private:
    struct PointerState {
        PointerEventData data;
        Ref<Component> press;
        Ref<Component> drag;
    };
    static PointerHandler* HandlerOf(const Ref<Component>& r);
    // The nearest handler on `go` or an ancestor that accepts a press (or a drag).
    static Component* FindHandler(GameObject* go, bool drag);

    UiSystem& ui_;
    std::unordered_map<int, PointerState> pointers_;
};

}  // namespace engine
