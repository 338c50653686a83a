// Input: the scene's pointer and keyboard state. Platform events are queued with Push and handled
// at the start of the next frame (the input phase): each press first goes to the UI's event system,
// which takes it when it lands on an interactable widget (the button then clicks on release, a
// scroll view drags); any other press is offered to the pan gesture. Mouse and touch are both
// pointers (mouse 0, fingers 1, 2, ...), several at once.
#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/platform/Platform.hpp"
#include "engine/input/PanGesture.hpp"
#include "engine/scene/Scene.hpp"

namespace engine {

class EventSystem;

class Input : public SceneSystem {
public:
    struct Pointer {
        int id = 0;
        Vec2 position;
        Vec2 pressPosition;
        Vec2 delta;        // moved this frame
        bool ui = false;   // the UI took this press
        bool pan = false;  // this finger drives the pan gesture
    };

    explicit Input(Scene& scene);
    ~Input() override;
    // The scene's input, added when it has none.
    static Input* Install(Scene& scene);
    // The input of the app running (the last one created in its engine state), for game code;
    // null when none.
    static Input* current() { return current_; }
    static void MakeCurrent(Input* input) { current_ = input; }
    // Told of every input that goes, so that no engine state keeps it as its current one.
    static inline void (*onGone)(Input* input) = nullptr;

    void Push(const PlatformEvent& e);
    void Run(Scene& scene, Phase phase) override;
    int Order() const override { return -1000; }  // before every other system's input work

    // --- pointers ---------------------------------------------------------------------------------
    // Pointers held down now, in press order.
    const std::vector<Pointer>& pointers() const { return pointers_; }
    const Pointer* GetPointer(int id) const;
    bool PointerPressedThisFrame(int id) const { return pressed_.count(id) != 0; }
    bool PointerReleasedThisFrame(int id) const { return released_.count(id) != 0; }
    bool anyPointerPressedThisFrame() const { return !pressed_.empty(); }
    // Where the mouse is, pressed or not.
    Vec2 mousePosition() const { return mouse_; }
    PanGesture& pan() { return pan_; }

    // --- keyboard ---------------------------------------------------------------------------------
    bool GetKey(int key) const { return held_.count(key) != 0; }
    bool GetKeyDown(int key) const { return keyDown_.count(key) != 0; }
    bool GetKeyUp(int key) const { return keyUp_.count(key) != 0; }

    bool quitRequested() const { return quitRequested_; }
    // Lets go of every pointer without clicks (focus lost).
    void CancelAll();

private:
    void Handle(const PlatformEvent& e);
    void Down(int id, Vec2 p);
    void Move(int id, Vec2 p);
    void Up(int id, Vec2 p);
    Pointer* Find(int id);
    EventSystem* events() const;

    static inline Input* current_ = nullptr;
    Scene& scene_;
    std::vector<PlatformEvent> queue_;
    std::vector<Pointer> pointers_;
    std::unordered_set<int> pressed_, released_;
    std::unordered_set<int> held_, keyDown_, keyUp_;
    PanGesture pan_;
    Vec2 mouse_;
    bool quitRequested_ = false;
};

}  // namespace engine
