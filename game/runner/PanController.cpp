/*
 * Passes the drag gesture's begin, move and end events on to the Movables found under the game's
 * object. OnCreate subscribes to the gesture and OnDestroy lets go of it; Start collects the
 * receivers, so events before that reach none of them. Moves are rescaled by screen height before
 * they are handed on.
 */
#include "game/runner/PanController.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PanGesture.hpp"
#include "engine/scene/GameObject.hpp"
#include "game/core/Game.hpp"
#include "game/runner/Player.hpp"

namespace Orvane {

void PanController::OnCreate() {
    OVBehaviour::OnCreate();
    Unsubscribe();  // an earlier gesture of this controller goes first
    Subscribe();
}

void PanController::Subscribe() {
    engine::Input* input = engine::Input::current();
    if (!input) return;
    engine::PanGesture& pan = input->pan();
    // This makes 0.1 * 120 = 12 pixels.
    pan.threshold = 0.1f * kPixelsPerUnit;
    began_ = pan.onBegan.AddListener(this, [this](engine::PanGesture& p) { Began(p); });
    moved_ = pan.onMoved.AddListener(this, [this](engine::PanGesture& p) { Moved(p); });
    ended_ = pan.onEnded.AddListener(this, [this](engine::PanGesture& p) { Ended(p); });
}

void PanController::Unsubscribe() {
    engine::Input* input = engine::Input::current();
    if (!input) return;
    input->pan().onBegan.RemoveListener(began_);
    input->pan().onMoved.RemoveListener(moved_);
    input->pan().onEnded.RemoveListener(ended_);
    // Cleared so that a later call cannot remove by an old id.
    began_ = moved_ = ended_ = {};
}

void PanController::OnDestroy() {
    OVBehaviour::OnDestroy();
    Unsubscribe();
}

void PanController::Start() {
    // Start rebuilds the list from nothing; a Movable added afterwards is not in it until Start
    // runs again.
    _movables.clear();
    if (game())
        for (Movable* m : game()->gameObject()->GetComponentsInChildren<Movable>()) _movables.emplace_back(m);
}

void PanController::Began(engine::PanGesture& pan) {
    // The loop walks a copy, so a handler may change the list. Each reference is tested before
    // each call because the call before it may have destroyed the object.
    for (auto& m : std::vector<engine::Ref<Movable>>(_movables)) {
        if (m) m->GesturePanDown();
        if (m) m->GesturePanDown(pan);
    }
}

void PanController::Moved(engine::PanGesture& pan) {
    // Both axes by the height factor, so a drag means the same on every screen.
    float s = static_cast<float>(engine::Screen::height) / 2688.0f;
    // On a screen 1344 pixels high s is 0.5, so a drag of 10 pixels is reported as 20.
    engine::Vec2 d = pan.delta() / s;
    engine::Vec2 dist = pan.distance() / s;
    for (auto& m : std::vector<engine::Ref<Movable>>(_movables)) {
        if (m) m->GesturePanDistance(dist.x, dist.y);
        if (m) m->GesturePanDelta(d.x, d.y);
        if (m) m->GesturePanDelta(d.x, d.y, pan);
        if (m) m->GesturePanDeltaX(d.x);
        if (m) m->GesturePanDeltaX(d.x, pan);
        if (m) m->GesturePanDeltaY(d.y);
        if (m) m->GesturePanDeltaY(d.y, pan);
    }
}

void PanController::Ended(engine::PanGesture& pan) {
    for (auto& m : std::vector<engine::Ref<Movable>>(_movables)) {
        if (m) m->GesturePanUp();
        if (m) m->GesturePanUp(pan);
    }
    // Runs after the handlers, so the turn back to straight ahead starts once they are done with
    // the drag.
    if (player()) player()->WatchForward();
}

}  // namespace Orvane
