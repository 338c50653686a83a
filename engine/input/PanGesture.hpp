// PanGesture: a one-finger drag recogniser for steering. A finger that is not on the UI is
// tracked from its press; once it has moved `threshold` pixels the pan begins, then reports every
// move, and ends when the finger lifts. One pan at a time: the first free finger drives it, and
// other fingers (tapping the UI meanwhile) are ignored.
//
// States: Possible (idle, or a finger down that has not moved far enough: a tap), Began (the
// frame's move that crossed the threshold), Changed (later moves), Ended (the finger lifted after
// a pan; back to Possible at the next frame).
#pragma once

#include "engine/event/Event.hpp"
#include "engine/math/Vec.hpp"

namespace engine {

class PanGesture {
public:
    enum class State { Possible, Began, Changed, Ended };

    // Pixels a finger moves before the pan begins.
    float threshold = 12;

    // Began carries the whole movement since the press in delta(), so the deltas of one pan add
    // up to its distance().
    Event<PanGesture&> onBegan;
    Event<PanGesture&> onMoved;
    Event<PanGesture&> onEnded;

    State state() const { return state_; }
    // Began or Changed.
    bool executing() const { return state_ == State::Began || state_ == State::Changed; }
    // The finger driving the pan, or -1.
    int pointerId() const { return pointer_; }
    // The finger's position (screen pixels).
    Vec2 focus() const { return focus_; }
    // Movement reported by the last update.
    Vec2 delta() const { return delta_; }
    // Movement since the press.
    Vec2 distance() const { return focus_ - start_; }
    Vec2 startPosition() const { return start_; }

    // Fed by Input with the pointers the UI did not take. PointerDown returns whether this finger
    // now drives the gesture.
    bool PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    // Drops the finger; a pan in progress ends.
    void Cancel();
    // Start of a frame: an ended pan goes back to Possible.
    void NewFrame();

private:
    void End();

    State state_ = State::Possible;
    int pointer_ = -1;
    Vec2 start_, focus_, delta_;
};

}  // namespace engine
