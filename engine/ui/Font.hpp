// Font: a TrueType font (read with stb_truetype) whose glyphs are rasterised on demand into one
// glyph atlas per size bucket. Atlases hold coverage in alpha over white, so a glyph quad drawn
// with the text's colour gives coloured text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.hpp"

namespace engine {

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Null, with a logged reason, when the file cannot be read or is no font.
    static std::shared_ptr<Font> Load(const std::string& file);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> data, std::string name);
    // The game's UI font (`defaultFile` when set, else the one shipped in the resources folder,
    // "Fonts/GameSans-Bold.ttf"); null, with a logged reason, when it is missing or damaged.
    static std::shared_ptr<Font> Default();
    static inline std::string defaultFile;
    static constexpr const char* kDefaultFont = "Fonts/GameSans-Bold";
    // The file Default() loads from.
    static std::string DefaultFile();

    const std::string& name() const { return name_; }
    bool HasGlyph(uint32_t codepoint) const;

    // Metrics at a font size (the em square's size in the caller's units).
    float Ascent(float size) const;
    float Descent(float size) const;  // negative: below the baseline
    float LineHeight(float size) const;
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t left, uint32_t right, float size) const;

    // A rasterised glyph: its place in the atlas (pixels, origin bottom left, without padding) and
    // the bitmap's offset from the pen on the baseline, in pixels at the bucket's size, y up.
    struct Glyph {
        bool empty = true;  // nothing to draw (a space, or the atlas is full)
        int x = 0, y = 0, w = 0, h = 0;
        float left = 0, bottom = 0;
    };
    // The bucket baking glyphs for text seen at `pixelSize` screen pixels per em.
    int BucketFor(float pixelSize) const;
    int BucketPixelSize(int bucket) const;
    const Glyph& GetGlyph(uint32_t codepoint, int bucket);
    const std::shared_ptr<Texture>& Atlas(int bucket);

    // Counts atlas resizes in every font; texture coordinates made before a resize are stale.
    static uint64_t atlasResizeCount();

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
};

}  // namespace engine
