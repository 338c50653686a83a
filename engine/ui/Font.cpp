#include "engine/ui/Font.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"

// Static: keeps stb's symbols private to this file, whoever else compiles stb_truetype.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

namespace {
// Must stay in ascending order: BucketFor takes the first entry that is large enough.
constexpr int kBucketSizes[] = {16, 24, 32, 48, 64, 96, 128};
constexpr int kBucketCount = static_cast<int>(std::size(kBucketSizes));
constexpr int kPadding = 1;  // empty pixels around each glyph so filtering never bleeds
constexpr int kStartSize = 256;
constexpr int kMaxSize = 2048;
uint64_t gAtlasResizes = 0;

// stb_truetype trusts every offset and length in the file; a truncated or damaged font would make
// it read past the buffer. This checks what stb reads before it reads it: the table directory,
// the tables it takes fixed fields from, and the glyph locations against the glyph data. Empty
// when the font is sound, else what is wrong.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
// Font files store numbers high byte first, so the bytes 1, 2 read as 258.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

struct Table {
    size_t offset = 0, length = 0;
    bool present = false;
};

// The table `tag` in the directory at `start` (which CheckTables has found sound).
Table FindTable(const std::vector<uint8_t>& d, size_t start, const char* tag) {
    const size_t count = U16(&d[start + 4]);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = &d[start + 12 + i * 16];
        if (std::memcmp(rec, tag, 4) == 0) return {U32(rec + 8), U32(rec + 12), true};
    }
    return {};
}

std::string CheckTables(const std::vector<uint8_t>& d, size_t start) {
    const size_t size = d.size();
    if (start > size || size - start < 12) return "shorter than its header";
    const size_t count = U16(&d[start + 4]);
    if (size - start - 12 < count * 16) return "its table directory runs past the end of the file";
    auto find = [&](const char* tag) { return FindTable(d, start, tag); };
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = &d[start + 12 + i * 16];
        uint64_t offset = U32(rec + 8), length = U32(rec + 12);
        if (offset + length > size)
            return "table '" + std::string(reinterpret_cast<const char*>(rec), 4) + "' runs past the end of the file";
    }
    // The fixed fields stb reads: head up to indexToLocFormat, hhea up to numberOfHMetrics,
    // maxp's glyph count, the cmap's subtable list.
    const std::pair<const char*, size_t> needed[] = {{"cmap", 4}, {"head", 54}, {"hhea", 36}, {"hmtx", 0}, {"maxp", 6}};
    for (auto [tag, least] : needed) {
        Table t = find(tag);
        if (!t.present) return std::string("it has no '") + tag + "' table";
        if (t.length < least) return std::string("its '") + tag + "' table is too short";
    }
    Table cmap = find("cmap");
    const size_t subtables = U16(&d[cmap.offset + 2]);
    if (4 + subtables * 8 > cmap.length) return "its 'cmap' table lists more subtables than it holds";
    for (size_t i = 0; i < subtables; ++i)
        if (U32(&d[cmap.offset + 4 + i * 8 + 4]) + uint64_t(4) > cmap.length) return "a 'cmap' subtable lies outside it";
    Table hhea = find("hhea"), hmtx = find("hmtx");
    if (uint64_t(U16(&d[hhea.offset + 34])) * 4 > hmtx.length) return "its 'hmtx' table is shorter than 'hhea' says";
    Table glyf = find("glyf"), loca = find("loca");
    if (!glyf.present) return find("CFF ").present ? "" : "it has no glyph outlines ('glyf' or 'CFF ')";
    if (!loca.present) return "it has glyphs but no 'loca' table";
    const size_t glyphs = U16(&d[find("maxp").offset + 4]);
    const bool wide = U16(&d[find("head").offset + 50]) != 0;
    const size_t entry = wide ? 4 : 2;
    if ((glyphs + 1) * entry > loca.length) return "its 'loca' table is shorter than its glyph count";
    for (size_t i = 0; i <= glyphs; ++i) {
        const uint8_t* p = &d[loca.offset + i * entry];
        uint64_t at = wide ? U32(p) : uint64_t(U16(p)) * 2;
        if (at > glyf.length) return "glyph " + std::to_string(i) + " lies outside the 'glyf' table";
    }
    return "";
}

// The character map stb chose (at `indexMap`) must be one of the formats stb reads (it asserts on
// the others) and hold every entry stb's lookup can reach, inside the 'cmap' table.
std::string CheckCharMap(const std::vector<uint8_t>& d, size_t start, size_t indexMap) {
    const Table cmap = FindTable(d, start, "cmap");
    const size_t end = cmap.offset + cmap.length;
    auto fits = [&](uint64_t from, uint64_t bytes) { return from >= indexMap && from + bytes <= end; };
    if (!fits(indexMap, 4)) return "its character map lies outside the 'cmap' table";
    const uint8_t* m = &d[indexMap];
    const unsigned format = U16(m);
    const char* overrun = "its character map runs past the 'cmap' table";
    switch (format) {
        case 0: return fits(indexMap, std::max<size_t>(U16(m + 2), 6)) ? "" : overrun;
        case 6: return fits(indexMap, 10) && fits(indexMap, 10 + uint64_t(U16(m + 8)) * 2) ? "" : overrun;
        case 12:
        case 13: return fits(indexMap, 16) && fits(indexMap, 16 + uint64_t(U32(m + 12)) * 12) ? "" : overrun;
        case 4: break;
        default: return "its character map has format " + std::to_string(format) + ", which cannot be read";
    }
    // Format 4: the binary search steps over searchRange and rangeShift (both in words), which
    // together span the segment count; each segment's glyph ids lie where its idRangeOffset says.
    if (!fits(indexMap, 14)) return overrun;
    const size_t segments = U16(m + 6) / 2, searchRange = U16(m + 8) / 2, rangeShift = U16(m + 12) / 2;
    if (segments == 0 || searchRange + rangeShift > segments || U16(m + 10) > 16)
        return "its character map's search fields do not match its segments";
    const uint64_t ends = indexMap + 14, starts = ends + segments * 2 + 2, rangeOffsets = starts + segments * 4;
    if (!fits(ends, segments * 8 + 2)) return overrun;
    for (size_t i = 0; i < segments; ++i) {
        const unsigned first = U16(&d[starts + i * 2]), last = U16(&d[ends + i * 2]);
        const uint64_t offset = U16(&d[rangeOffsets + i * 2]);
        if (offset == 0 || last < first) continue;
        if (!fits(rangeOffsets + i * 2 + offset, (uint64_t(last - first) + 1) * 2)) return overrun;
    }
    return "";
}
}  // namespace

struct Font::Impl {
    std::vector<uint8_t> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 1000;
    int ascent = 0, descent = 0, lineGap = 0;

    // Glyphs are packed in rows called shelves: shelfX is the next free column, shelfY the bottom
    // of the open shelf and shelfHeight the tallest box on it so far.
    struct Bucket {
        std::shared_ptr<Texture> atlas;
        // Blank results are stored too, so a glyph that found no room is not tried again.
        std::unordered_map<uint32_t, Glyph> glyphs;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool fullReported = false;
    };
    Bucket buckets[kBucketCount];

    // Glyph index and advance (font units) by codepoint: layout asks for them over and over.
    struct Metrics {
        int index = 0, advance = 0;
    };
    // Mutable so that const queries can fill it. References to its elements survive later
    // insertions, which lets MetricsOf return one.
    mutable std::unordered_map<uint32_t, Metrics> metrics;
    const Metrics& MetricsOf(uint32_t cp) const {
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        Metrics m;
        // A codepoint the font lacks gives index 0, which is cached like any other and which
        // HasGlyph tests for; its advance is that of glyph 0.
        m.index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&info, m.index, &m.advance, &lsb);
        return metrics.emplace(cp, m).first->second;
    }
    int GlyphIndex(uint32_t cp) const { return MetricsOf(cp).index; }
    // With 1000 units per em, size 20 gives 0.02, so an advance of 500 units becomes 10.
    float Scale(float size) const { return size / unitsPerEm; }

    // Doubles the atlas (height first), keeping every pixel where it was.
    bool Grow(Bucket& b) {
        Texture& t = *b.atlas;
        int w = t.width(), h = t.height();
        if (w >= kMaxSize && h >= kMaxSize) return false;
        int nw = h < kMaxSize ? w : w * 2;
        int nh = h < kMaxSize ? h * 2 : h;
        std::vector<uint8_t> old = t.pixels();
        t.Resize(nw, nh);
        std::vector<uint8_t>& px = t.mutablePixels();
        for (int y = 0; y < h; ++y) std::memcpy(&px[size_t(y) * nw], &old[size_t(y) * w], size_t(w));
        ++gAtlasResizes;
        return true;
    }

    // A free spot of w x h pixels on the shelves, growing the atlas when needed.
    bool Place(Bucket& b, int w, int h, int& x, int& y) {
        // Each round tries the open shelf, or a new one if the box is too wide for the space left,
        // and grows the atlas if neither has room. It ends because Grow refuses at the maximum
        // size.
        for (;;) {
            Texture& t = *b.atlas;
            // In an atlas 256 wide with shelfX 250, a box 10 wide closes the shelf; if that was 20
            // tall, the next starts 20 higher at x 0. Closing again after a growth moves nothing,
            // as shelfHeight is then 0.
            if (b.shelfX + w > t.width()) {
                b.shelfY += b.shelfHeight;
                b.shelfX = 0;
                b.shelfHeight = 0;
            }
            if (w <= t.width() && b.shelfY + h <= t.height()) {
                x = b.shelfX;
                y = b.shelfY;
                b.shelfX += w;
                b.shelfHeight = std::max(b.shelfHeight, h);
                return true;
            }
            if (!Grow(b)) return false;
        }
    }

    Glyph Bake(Bucket& b, uint32_t cp, int pixelSize) {
        Glyph g;
        int index = GlyphIndex(cp);
        float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
        int x0, y0, x1, y1;
        stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return g;  // blank (space)
        int ax, ay;
        if (!Place(b, w + 2 * kPadding, h + 2 * kPadding, ax, ay)) {
            if (!b.fullReported) Log::Warning("glyph atlas for {} px is full; some glyphs are not drawn", pixelSize);
            b.fullReported = true;
            return g;
        }
        std::vector<uint8_t> bitmap(size_t(w) * h);
        stbtt_MakeGlyphBitmap(&info, bitmap.data(), w, h, w, scale, scale, index);
        Texture& t = *b.atlas;
        std::vector<uint8_t>& px = t.mutablePixels();
        // stb writes rows top-down; the atlas keeps rows bottom-up.
        for (int r = 0; r < h; ++r) {
            int ty = ay + kPadding + (h - 1 - r);
            std::memcpy(&px[size_t(ty) * t.width() + ax + kPadding], &bitmap[size_t(r) * w], size_t(w));
        }
        g.empty = false;
        g.x = ax + kPadding;
        g.y = ay + kPadding;
        g.w = w;
        g.h = h;
        g.left = static_cast<float>(x0);
        g.bottom = static_cast<float>(-y1);
        return g;
    }
};

// Defined here, where Impl is complete, as unique_ptr needs the full type to delete it.
Font::~Font() = default;

uint64_t Font::atlasResizeCount() { return gAtlasResizes; }

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> data, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(data);
    // A collection's header is 12 bytes and one offset; stb reads it before anything else.
    bool collection = impl->data.size() >= 4 && std::memcmp(impl->data.data(), "ttcf", 4) == 0;
    int offset = impl->data.size() < (collection ? 16u : 12u) ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    std::string damage = offset < 0 ? "not a TrueType font" : CheckTables(impl->data, size_t(offset));
    if (!damage.empty()) {
        Log::Error("font '{}': damaged or not a font: {}", name, damage);
        return nullptr;
    }
    if (!stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error("font '{}': not a TrueType font", name);
        return nullptr;
    }
    if (damage = CheckCharMap(impl->data, size_t(offset), size_t(impl->info.index_map)); !damage.empty()) {
        Log::Error("font '{}': damaged or not a font: {}", name, damage);
        return nullptr;
    }
    // unitsPerEm from the 'head' table; stb exposes the scale, not the number.
    impl->unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    std::shared_ptr<Font> font(new Font());
    font->impl_ = std::move(impl);
    font->name_ = std::move(name);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("font '{}': cannot open the file", file);
        return nullptr;
    }
    // The extra parentheses round the first argument stop this from being parsed as a function
    // declaration.
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(data), file);
}

std::string Font::DefaultFile() {
    // When nothing is found, the plain relative name still gives Load something to try and to name
    // in its error.
    std::filesystem::path shipped = Resources::Resolve(kDefaultFont, {".ttf"});
    return shipped.empty() ? std::string(kDefaultFont) + ".ttf" : shipped.string();
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static std::string chosen;  // defaultFile when it was loaded
    static std::vector<std::filesystem::path> failedRoots;
    static bool failed = false;
    // Layout asks for the font all the time: it is looked up again only when the choice changes,
    // or after a failure once the resources folders changed.
    bool stale = chosen != defaultFile || (!font && (!failed || failedRoots != Resources::roots()));
    // The first call gets here because there is no font and `failed` is still false. A failed load
    // is remembered along with its choice and roots, so the calls after it return null without
    // reading the disk or logging again.
    if (stale) {
        chosen = defaultFile;
        font = Load(defaultFile.empty() ? DefaultFile() : defaultFile);
        failed = !font;
        failedRoots = Resources::roots();
    }
    return font;
}

bool Font::HasGlyph(uint32_t cp) const { return impl_->GlyphIndex(cp) != 0; }

float Font::Ascent(float size) const { return impl_->ascent * impl_->Scale(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->Scale(size); }
// Descent is negative, so subtracting it adds its depth: 800, -200 and a gap of 100 make 1100
// units, or 22 at size 20 with 1000 units per em.
float Font::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(uint32_t cp, float size) const { return impl_->MetricsOf(cp).advance * impl_->Scale(size); }

float Font::Kerning(uint32_t left, uint32_t right, float size) const {
    int k = stbtt_GetGlyphKernAdvance(&impl_->info, impl_->GlyphIndex(left), impl_->GlyphIndex(right));
    return k * impl_->Scale(size);
}

// Rounds up, so glyphs are mostly shrunk rather than enlarged: 20 gives the 24-pixel bucket. Above
// 128 the last bucket serves and its glyphs must be stretched.
int Font::BucketFor(float pixelSize) const {
    for (int i = 0; i < kBucketCount; ++i)
        if (kBucketSizes[i] >= pixelSize) return i;
    return kBucketCount - 1;
}

int Font::BucketPixelSize(int bucket) const { return kBucketSizes[std::clamp(bucket, 0, kBucketCount - 1)]; }

const std::shared_ptr<Texture>& Font::Atlas(int bucket) {
    Impl::Bucket& b = impl_->buckets[std::clamp(bucket, 0, kBucketCount - 1)];
    if (!b.atlas) {
        b.atlas = std::make_shared<Texture>(kStartSize, kStartSize, Color::Clear(), TextureFormat::Alpha8);
        b.atlas->name = name_ + "@" + std::to_string(BucketPixelSize(bucket));
    }
    return b.atlas;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int bucket) {
    bucket = std::clamp(bucket, 0, kBucketCount - 1);
    Impl::Bucket& b = impl_->buckets[bucket];
    auto it = b.glyphs.find(cp);
    if (it != b.glyphs.end()) return it->second;
    // Called for its side effect: Bake needs the atlas to exist.
    Atlas(bucket);
    // The returned reference stays valid while the font lives, as map elements do not move and
    // none are erased.
    return b.glyphs.emplace(cp, impl_->Bake(b, cp, kBucketSizes[bucket])).first->second;
}

}  // namespace engine
