/*
 * Turns pointer events into a tint, a squash of the transform and click calls. OnPointerDown
 * records the resting scale and Update shrinks from it in unscaled time; Release, reached from
 * pointer up, disabling or setInteractable(false), writes it back. The tint follows interactable_
 * and pressed_, so code that changes either calls ApplyTint afterwards.
 */
#include "engine/ui/Button.hpp"

#include <algorithm>

#include "engine/math/MathUtil.hpp"
#include "engine/time/Time.hpp"

namespace engine {

void Button::OnCreate() { RectTransform::Ensure(gameObject()); }

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    // Must come before the white tint: releasing a held button applies the state tint again.
    Release();
    if (Graphic* g = Target()) g->setTint(Color::White());
}

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

void Button::ApplyTint() {
    if (Graphic* g = Target()) g->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::setInteractable(bool v) {
    interactable_ = v;
    if (!v) Release();
    ApplyTint();
}

bool Button::AcceptsPress() const { return interactable_ && isActiveAndEnabled(); }

void Button::OnPointerDown(PointerEventData&) {
    // A second press while held must not record the squashed scale as the resting one.
    if (!pressed_) restScale_ = transform()->localScale();
    pressed_ = true;
    squash_ = 0;
    ApplyTint();
}

// Back to the resting size at once, so the release is hit-tested against the full button.
void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    squash_ = 0;
    transform()->setLocalScale(restScale_);
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) { Release(); }

void Button::OnPointerClick(PointerEventData& e) {
    clickPoint_ = e.position;
    Press();
    clickPoint_.reset();
}

void Button::Press() {
    if (interactable_ && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Update() {
    if (!pressed_ || squash_ >= 1) return;
    // With squashDuration 0.06, a 0.015 s frame adds 0.25, giving a scale of 0.98 for pressedScale
    // 0.92. A duration of zero or less squashes fully at once, without dividing.
    squash_ = squashDuration > 0 ? std::min(1.0f, squash_ + Time::unscaledDeltaTime / squashDuration) : 1.0f;
    float k = math::LerpUnclamped(1.0f, pressedScale, squash_);
    transform()->setLocalScale({restScale_.x * k, restScale_.y * k, restScale_.z});
}

void Button::Reflect(Fields& f) {
    f("interactable", interactable_);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
    f("squashDuration", squashDuration);
}

}  // namespace engine
