// CPU-side images. The renderer uploads them on first use and again after the pixels change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec.hpp"

namespace engine {

// Rgba8: four bytes a pixel. Alpha8: one, the coverage of a white picture (glyph atlases), a
// quarter of the memory here and in the driver.
enum class TextureFormat : uint8_t { Rgba8, Alpha8 };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::Clear(), TextureFormat format = TextureFormat::Rgba8);
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    std::string name;
    bool filterLinear = true;

    // channels() bytes a pixel, rows bottom to top (row 0 is the bottom of the image, as GL and our
    // screen space). An Alpha8 picture reads as white with its alpha.
    const std::vector<uint8_t>& pixels() const { Realize(); return pixels_; }
    std::vector<uint8_t>& mutablePixels() { Realize(); Edited(); return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& colors);
    void Resize(int width, int height);
    // A picture whose size is known but whose pixels are made on first read: a headless run never
    // pays for decoding a picture it does not draw. `fill` gets the zeroed pixels to write.
    void SetPixelSource(int width, int height, std::function<void(std::vector<uint8_t>&)> fill);
    bool pixelsPending() const { return bool(source_); }
    // Drops the pixels of a picture its source can make again (read again, they are remade): once
    // the renderer holds a copy, the game need not hold a second one. Edited pictures keep theirs.
    void ReleasePixels();
    // Bumped on every write; the renderer re-uploads when it differs from what it uploaded.
    uint64_t version() const { return version_; }

    // Renderer bookkeeping (GPU object id and the version it holds).
    uint32_t gpuId = 0;
    uint64_t gpuVersion = 0;

private:
    void Realize() const;
    void Edited();
    void Write(uint8_t* pixel, const Color& c) const;
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    mutable std::vector<uint8_t> pixels_;
    mutable std::function<void(std::vector<uint8_t>&)> source_;  // due: the pixels are not made yet
    std::function<void(std::vector<uint8_t>&)> maker_;           // kept while the pixels are its own
    uint64_t version_ = 1;
};

// A rectangle of a texture, in pixels, with a pivot in normalised units.
struct Sprite {
    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};
    // Nine-slice insets in pixels (x left, y bottom, z right, w top): sliced images keep these
    // margins unstretched (rounded corners stay round).
    Vec4 border{};
    std::string name;
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> tex, float x, float y, float w, float h,
                                          Vec2 pivot = {0.5f, 0.5f});
};

}  // namespace engine
