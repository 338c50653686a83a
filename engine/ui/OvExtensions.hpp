// One-line helpers the game's components use on widget rectangles, sprites and textures.
// Extension style: the first argument is the value extended. A null argument is a caller error:
// it is logged and the helper does nothing (or returns null).
#pragma once

#include <memory>

#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"

struct OvWidgetRectExtensions {
    // Lower-left offset to (left, unchanged y).
    static void SetLeft(engine::RectTransform* rect, float left);
    // Upper-right offset to (-right, unchanged y).
    static void SetRight(engine::RectTransform* rect, float right);
    // Upper-right offset to (unchanged x, -top).
    static void SetTop(engine::RectTransform* rect, float top);
    // Lower-left offset to (unchanged x, bottom).
    static void SetBottom(engine::RectTransform* rect, float bottom);
};

struct OvTextureExtensions {
    // A new texture of the same size holding a copy of the source's pixels.
    static std::shared_ptr<engine::Texture> Duplicate(const std::shared_ptr<engine::Texture>& texture);
};

struct OvSpriteExtensions {
    // A new sprite over the whole of a duplicate of the sprite's texture, pivot at the centre.
    static std::shared_ptr<engine::Sprite> Duplicate(const std::shared_ptr<engine::Sprite>& sprite);
};
