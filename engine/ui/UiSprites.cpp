/*
 * Makes white rounded shapes in code and hands them out as shared sprites. The public methods
 * choose a size and radius for Paint, which gives a texture a pixel callback and wraps it in a
 * sprite with a nine-slice border. Each method keeps its results in a function-level static, so a
 * change made to a returned sprite shows for every holder.
 */
#include "engine/ui/UiSprites.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

namespace {

// Signed distance from a point to a rounded rectangle centred at the origin (negative inside).
float RoundedRectDistance(float px, float py, float halfW, float halfH, float radius) {
    // With half sizes of 64 and a radius of 40, the point (64, 0) gives qx = 40 and qy = -24, so
    // the result is 40 + 0 - 40 = 0: exactly on the edge.
    float qx = std::fabs(px) - (halfW - radius);
    float qy = std::fabs(py) - (halfH - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

std::shared_ptr<Sprite> Paint(int width, int height, float radius, const char* name) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // More than half the shorter side would make the corner arcs overlap.
    radius = std::clamp(radius, 0.0f, std::min(width, height) * 0.5f);
    auto tex = std::make_shared<Texture>();
    tex->name = name;
    // Painted when first drawn: headless runs never need the pixels.
    tex->SetPixelSource(width, height, [width, height, radius](std::vector<uint8_t>& px) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float d = RoundedRectDistance(x + 0.5f - width * 0.5f, y + 0.5f - height * 0.5f, width * 0.5f,
                                              height * 0.5f, radius);
                float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);  // one pixel of soft edge
                uint8_t* p = &px[(size_t(y) * width + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(coverage * 255));
            }
    });
    auto sprite = Sprite::Create(tex, 0, 0, static_cast<float>(width), static_cast<float>(height));
    // One pixel past the corner, capped so that opposite borders never cross: radius 40 on 128 px
    // gives 41, while a circle of 64 gives 32, not 33.
    float border = std::min(std::ceil(radius) + 1, std::floor(std::min(width, height) * 0.5f));
    sprite->border = {border, border, border, border};
    sprite->name = name;
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> UiSprites::RoundedRect(int width, int height, float radius) {
    static std::map<std::tuple<int, int, float>, std::shared_ptr<Sprite>> cache;
    auto& slot = cache[{width, height, radius}];
    if (!slot) slot = Paint(width, height, radius, "RoundedRect");
    return slot;
}

std::shared_ptr<Sprite> UiSprites::Circle(int diameter) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    auto& slot = cache[diameter];
    if (!slot) slot = Paint(diameter, diameter, diameter * 0.5f, "Circle");
    return slot;
}

std::shared_ptr<Sprite> UiSprites::White() {
    static std::shared_ptr<Sprite> sprite = [] {
        auto s = Paint(4, 4, 0, "White");
        // Paint leaves a one-pixel border even at radius 0; a flat square needs no slicing.
        s->border = {};
        return s;
    }();
    return sprite;
}

}  // namespace engine
