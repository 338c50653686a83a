// Movable: receives the drag gesture's callbacks from the PanController.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace engine {
class PanGesture;
}

namespace Orvane {

// The handlers do nothing by default, so a subclass overrides just those it needs. PanController
// calls the plain form and then the PanGesture form of an event, so overriding both handles it
// twice. Overriding one overload hides the other in the subclass.
class Movable : public OVBehaviour {
public:
    virtual void GesturePanDelta(float x, float y) {}
    virtual void GesturePanDelta(float x, float y, engine::PanGesture& pan) {}
    virtual void GesturePanDeltaX(float x) {}
    virtual void GesturePanDeltaX(float x, engine::PanGesture& pan) {}
    virtual void GesturePanDeltaY(float y) {}
    virtual void GesturePanDeltaY(float y, engine::PanGesture& pan) {}
    virtual void GesturePanDown() {}
    virtual void GesturePanDown(engine::PanGesture& pan) {}
    virtual void GesturePanUp() {}
    virtual void GesturePanUp(engine::PanGesture& pan) {}
    virtual void GesturePanDistance(float distanceX, float distanceY) {}
};

}  // namespace Orvane
