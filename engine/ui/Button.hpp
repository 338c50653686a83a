// Button: calls its click listeners when a press that started on it is released over it. While
// pressed it tints its target graphic and squashes a little; when not interactable it is tinted
// as disabled and lets presses through to the game.
#pragma once

#include <optional>

#include "engine/event/Event.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    Event<> onClick;

    // The graphic tinted by state; the first graphic on the button's object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scale of the button while held, and the seconds (real time) it takes to get there.
    float pressedScale = 0.92f;
    float squashDuration = 0.06f;

    bool interactable() const { return interactable_; }
    void setInteractable(bool v);
    bool pressed() const { return pressed_; }

    ListenerId AddListener(std::function<void()> fn) { return onClick.AddListener(std::move(fn)); }
    ListenerId AddListener(const Object* owner, std::function<void()> fn) { return onClick.AddListener(owner, std::move(fn)); }
    void RemoveListener(ListenerId id) { onClick.RemoveListener(id); }
    // Calls the click listeners as a tap would (scripted input, keyboard shortcuts).
    void Press();
    // Where the pointer that clicked landed (screen pixels), while the click listeners run; nothing
    // for a press without a pointer.
    std::optional<Vec2> clickPoint() const { return clickPoint_; }

    bool AcceptsPress() const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Graphic* Target() const;
    void ApplyTint();
    void Release();

    std::optional<Vec2> clickPoint_;
    bool interactable_ = true;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
    float squash_ = 0;  // 0 at rest, 1 fully squashed
};

}  // namespace engine
