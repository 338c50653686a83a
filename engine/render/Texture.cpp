/*
 * Holds images on the CPU whose pixels may be made late by a callback and dropped again. While
 * source_ is set the pixels are still due, and maker_ is the callback kept for as long as the
 * pixels are its own work; Realize runs it before pixels are read or written. Edits go through
 * Edited, which forgets maker_, so a changed picture can't be dropped and remade without its
 * changes. version_ rises with new content, but not when pixels are released or made.
 */
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Texture::Texture(int width, int height, Color fill, TextureFormat format) : format_(format) {
    Resize(width, height);
    if (format_ == TextureFormat::Alpha8) {
        std::fill(pixels_.begin(), pixels_.end(), ToByte(fill.a));
        return;
    }
    const uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    // Resize has already zeroed the pixels, so a fill of four zero bytes has nothing left to
    // write.
    if (rgba[0] | rgba[1] | rgba[2] | rgba[3])
        for (size_t i = 0; i < pixels_.size(); i += 4) std::copy_n(rgba, 4, &pixels_[i]);
}

void Texture::Resize(int width, int height) {
    source_ = nullptr;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(size_t(width_) * height_ * channels(), 0);
    Edited();
}

void Texture::SetPixelSource(int width, int height, std::function<void(std::vector<uint8_t>&)> fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.clear();
    pixels_.shrink_to_fit();
    maker_ = std::move(fill);
    source_ = maker_;
    // Edited isn't used here because it would forget the maker_ just set.
    ++version_;
}

void Texture::Edited() {
    maker_ = nullptr;
    ++version_;
}

void Texture::ReleasePixels() {
    if (!maker_ || source_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
    source_ = maker_;  // the same pictures again: the version stays
}

void Texture::Realize() const {
    if (!source_) return;
    auto fill = std::move(source_);
    // A moved-from std::function is in an unspecified state, so source_ is emptied by hand. As
    // this happens before fill runs, a read of this texture from inside fill doesn't start Realize
    // again.
    source_ = nullptr;
    pixels_.assign(size_t(width_) * height_ * channels(), 0);
    fill(pixels_);
}

void Texture::Write(uint8_t* p, const Color& c) const {
    if (format_ == TextureFormat::Alpha8) {
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    Realize();
    const uint8_t* p = &pixels_[(size_t(y) * width_ + x) * channels()];
    if (format_ == TextureFormat::Alpha8) return {1, 1, 1, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realize();
    Write(&pixels_[(size_t(y) * width_ + x) * channels()], c);
    Edited();
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out(size_t(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out[size_t(y) * width_ + x] = GetPixel(x, y);
    return out;
}

void Texture::SetPixels(const std::vector<Color>& colors) {
    // Fewer colours than pixels leave the rest as they were, so pending pixels are made first.
    Realize();
    size_t n = std::min(colors.size(), size_t(width_) * height_);
    for (size_t i = 0; i < n; ++i) Write(&pixels_[i * channels()], colors[i]);
    Edited();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, float x, float y, float w, float h, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->x = x;
    s->y = y;
    s->width = w;
    s->height = h;
    s->pivot = pivot;
    return s;
}

}  // namespace engine
