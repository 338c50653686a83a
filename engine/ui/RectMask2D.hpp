// RectMask2D: clips the widgets under it to its rectangle, for drawing and for hit tests (the
// viewport of a scroll view). The clip is the rectangle's bounds in canvas space, exact for
// widgets that are not rotated against their canvas.
#pragma once

#include "engine/ui/RectTransform.hpp"

namespace engine {

class RectMask2D : public Component {
public:
    // The mask's bounds in canvas space, given the canvas's world-to-local matrix.
    UiRect CanvasRect(const Mat4& worldToCanvas) const;
    void OnCreate() override;
};

}  // namespace engine
