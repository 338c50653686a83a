// ScrollRect: a scroll view. Dragging moves the content inside the viewport; released, it glides
// on and slows down (inertia), and content dragged past its ends springs back (elastic) or stops
// at them (clamped). The normalised position is 0 at the bottom (left) end and 1 at the top
// (right) end.
#pragma once

#include "engine/event/Event.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the scroll view's own rectangle when unset
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back (elastic).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the gliding speed left after one second.
    float decelerationRate = 0.135f;
    // Content units a second.
    Vec2 velocity;
    // The normalised position, whenever the content moved.
    Event<Vec2> onValueChanged;

    float verticalNormalizedPosition();
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition();
    void setHorizontalNormalizedPosition(float v);
    Vec2 normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void StopMovement() { velocity = {}; }
    bool dragging() const { return dragging_; }

    bool AcceptsDrag() const override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void OnCreate() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    RectTransform* View() const;
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    float NormalizedOn(int axis);
    void SetNormalizedOn(int axis, float value);

    UiRect viewBounds_, contentBounds_;  // viewport space
    Vec2 pointerStart_, contentStart_, previousPosition_;
    bool dragging_ = false;
};

template <>
struct EnumTraits<ScrollRect::MovementType> {
    static const EnumInfo& Info();
};

}  // namespace engine
