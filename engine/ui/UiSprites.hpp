// Procedural sprites for the soft, rounded look: white shapes with smooth (antialiased) edges,
// tinted by the image's colour. Rounded rectangles carry a nine-slice border equal to their
// corner, so a sliced image keeps round corners at any size.
#pragma once

#include <memory>

#include "engine/render/Texture.hpp"

namespace engine {

class UiSprites {
public:
    // Cached per size: every caller asking for the same shape shares one texture.
    static std::shared_ptr<Sprite> RoundedRect(int width, int height, float radius);
    static std::shared_ptr<Sprite> Circle(int diameter);
    // A plain white square, for flat colour panels that still batch with sprites.
    static std::shared_ptr<Sprite> White();
    // The buttons' and panels' shape: a 128 x 128 rounded square with 40 px corners, sliced.
    static std::shared_ptr<Sprite> RoundedButton() { return RoundedRect(128, 128, 40); }
};

}  // namespace engine
