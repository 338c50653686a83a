/*
 * Turns queued platform events into per-frame pointer and key state, and routes each press to the
 * UI or the pan gesture. Push only stores events; Run clears the last frame's changes, then
 * handles the batch in order. The flags set on a Pointer at its press decide who receives its
 * later moves and release, and only a drag off a widget can hand it from the UI to the pan.
 */
#include "engine/input/Input.hpp"

#include <algorithm>

#include "engine/ui/UiSystem.hpp"

namespace engine {

Input::Input(Scene& scene) : scene_(scene) { current_ = this; }

Input::~Input() {
    // A newer input may have become current, and destroying an older one must not clear it.
    if (current_ == this) current_ = nullptr;
    if (onGone) onGone(this);
}

Input* Input::Install(Scene& scene) {
    if (Input* in = scene.GetSystem<Input>()) return in;
    return scene.AddSystem(std::make_unique<Input>(scene));
}

// Looked up at each use, so a UI system added after the input is found too.
EventSystem* Input::events() const {
    UiSystem* ui = scene_.GetSystem<UiSystem>();
    return ui ? &ui->events() : nullptr;
}

void Input::Push(const PlatformEvent& e) { queue_.push_back(e); }

void Input::Run(Scene&, Phase phase) {
    if (phase != Phase::Input) return;
    current_ = this;
    // A press and release in one batch set both pressed_ and released_, though the pointer is gone
    // from pointers_ by then.
    pressed_.clear();
    released_.clear();
    keyDown_.clear();
    keyUp_.clear();
    for (Pointer& p : pointers_) p.delta = {};
    pan_.NewFrame();
    // Events pushed by the handlers themselves wait for the next frame.
    std::vector<PlatformEvent> batch;
    batch.swap(queue_);
    for (const PlatformEvent& e : batch) Handle(e);
}

void Input::Handle(const PlatformEvent& e) {
    Vec2 p{e.x, e.y};
    switch (e.type) {
        case PlatformEvent::Type::PointerDown: Down(e.pointerId, p); break;
        case PlatformEvent::Type::PointerMove: Move(e.pointerId, p); break;
        case PlatformEvent::Type::PointerUp: Up(e.pointerId, p); break;
        case PlatformEvent::Type::KeyDown:
            if (held_.insert(e.key).second) keyDown_.insert(e.key);  // auto-repeat is not a new press
            break;
        case PlatformEvent::Type::KeyUp:
            // A release whose press was not recorded is ignored.
            if (held_.erase(e.key)) keyUp_.insert(e.key);
            break;
        case PlatformEvent::Type::Quit: quitRequested_ = true; break;
        case PlatformEvent::Type::Resized: break;  // the app resizes Screen
        // Fingers and buttons held when the player went away are let go of, without clicks.
        case PlatformEvent::Type::FocusLost: CancelAll(); break;
        case PlatformEvent::Type::FocusGained:
        case PlatformEvent::Type::FrameGap: break;
    }
}

Input::Pointer* Input::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const Input::Pointer* Input::GetPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void Input::Down(int id, Vec2 pos) {
    if (id == 0) mouse_ = pos;
    if (Find(id)) return Move(id, pos);  // a second press without a release: keep the first
    Pointer ptr{id, pos, pos, {}, false, false};
    EventSystem* ui = events();
    ptr.ui = ui && ui->PointerDown(id, pos);
    // The pan is offered the press only when the UI refuses it. If neither takes it, the pointer
    // is still tracked.
    if (!ptr.ui) ptr.pan = pan_.PointerDown(id, pos);
    pointers_.push_back(ptr);
    pressed_.insert(id);
}

void Input::Move(int id, Vec2 pos) {
    if (id == 0) mouse_ = pos;
    Pointer* ptr = Find(id);
    if (!ptr) return;  // hovering
    // Moves within a frame add up: from x = 10 to 14 to 19 gives 4 + 5 = 9. Run resets the sum.
    ptr->delta += pos - ptr->position;
    ptr->position = pos;
    if (ptr->ui) {
        EventSystem* ui = events();
        if (ui && !ui->PointerMove(id, pos)) {
            // Dragged off its button: from where it was pressed, the finger drives the pan.
            ptr->ui = false;
            ptr->pan = pan_.PointerDown(id, ptr->pressPosition);
            // The pan has just started at the press point, so this event's position must follow at
            // once: pressed at x = 100 and now at 130, it sees 30 pixels of movement.
            if (ptr->pan) pan_.PointerMove(id, pos);
        }
    } else if (ptr->pan) {
        pan_.PointerMove(id, pos);
    }
}

void Input::Up(int id, Vec2 pos) {
    if (id == 0) mouse_ = pos;
    Pointer* ptr = Find(id);
    if (!ptr) return;
    ptr->delta += pos - ptr->position;
    ptr->position = pos;
    // Copied because erasing invalidates `ptr`. The pointer is removed before the UI or pan hears
    // of the release, so their handlers no longer see it as held.
    Pointer gone = *ptr;
    std::erase_if(pointers_, [id](const Pointer& p) { return p.id == id; });
    released_.insert(id);
    if (gone.ui) {
        if (EventSystem* ui = events()) ui->PointerUp(id, pos);
    } else if (gone.pan) {
        pan_.PointerUp(id, pos);
    }
}

void Input::CancelAll() {
    EventSystem* ui = events();
    for (const Pointer& p : pointers_)
        if (p.ui && ui) ui->CancelPointer(p.id);
    pan_.Cancel();
    // released_ is not filled, so these pointers do not count as released this frame, and a late
    // PointerUp for one finds nothing and is ignored.
    pointers_.clear();
}

}  // namespace engine
