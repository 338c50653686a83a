/*
 * Follows one pointer from press to release and reports a pan once it has moved far enough.
 * PointerMove drives the state changes, and PointerUp and Cancel both finish through End.
 */
#include "engine/input/PanGesture.hpp"

namespace engine {

bool PanGesture::PointerDown(int pointerId, Vec2 position) {
    if (pointer_ != -1) return false;
    pointer_ = pointerId;
    state_ = State::Possible;
    start_ = focus_ = position;
    delta_ = {};
    return true;
}

void PanGesture::PointerMove(int pointerId, Vec2 position) {
    if (pointerId != pointer_ || position == focus_) return;
    Vec2 previous = focus_;
    focus_ = position;
    if (executing()) {
        state_ = State::Changed;
        delta_ = position - previous;
        onMoved.Invoke(*this);
    } else if (Vec2::Distance(position, start_) >= threshold) {
        state_ = State::Began;
        delta_ = position - start_;
        onBegan.Invoke(*this);
    }
}

void PanGesture::PointerUp(int pointerId, Vec2 position) {
    if (pointerId != pointer_) return;
    // Reports the final position first, which can itself begin the pan.
    PointerMove(pointerId, position);
    End();
}

void PanGesture::Cancel() {
    if (pointer_ != -1) End();
}

void PanGesture::End() {
    // Freed before onEnded runs, so listeners see pointerId() as -1.
    pointer_ = -1;
    delta_ = {};
    if (executing()) {
        state_ = State::Ended;
        onEnded.Invoke(*this);
    } else {
        state_ = State::Possible;  // a tap, not a pan
    }
}

void PanGesture::NewFrame() {
    if (state_ == State::Ended) state_ = State::Possible;
}

}  // namespace engine
