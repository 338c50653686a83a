/*
 * Breaks a UTF-8 label into lines, places its glyphs in the widget's rectangle and writes them as
 * quads into the UI mesh. PopulateMesh calls Layout, which decodes the text, settles the font size
 * (searched by FittingSize under best fit), has BreakLines cut the lines and then places each
 * glyph. The preferred sizes and Fits go through the same BreakLines and Measure as drawing does.
 * Translate sets the text from the string table; it runs from Reflect and OnCopied, and for a
 * whole scene through TranslateAll.
 */
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Strings.hpp"

namespace engine {

// The numbers must match the enum and keep their rows of three, because Layout reads the column as
// value % 3 and the row as value / 3.
const EnumInfo& EnumTraits<TextAnchor>::Info() {
    static const EnumInfo info{"TextAnchor",
                               {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                                {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                                {"LowerRight", 8}}};
    return info;
}
const EnumInfo& EnumTraits<HorizontalWrapMode>::Info() {
    static const EnumInfo info{"HorizontalWrapMode", {{"Wrap", 0}, {"Overflow", 1}}};
    return info;
}
const EnumInfo& EnumTraits<VerticalWrapMode>::Info() {
    static const EnumInfo info{"VerticalWrapMode", {{"Truncate", 0}, {"Overflow", 1}}};
    return info;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The leading bits tell how many continuation bytes follow: 0xE2 starts with 1110, so two
        // do. A stray continuation byte or an invalid lead gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A bad byte costs one U+FFFD and decoding resumes at the very next byte, so a sequence
        // cut short by the end of the string gives one mark for each byte left.
        if (extra < 0 || i + extra >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

// A no-break space (U+00A0, U+202F: thousands in French and Russian) glues, it does not part.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
// Ideographs, kana and CJK punctuation: a line may break before or after any of them.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Closing marks, small kana and the long-vowel mark never start a line in Chinese and Japanese:
// the character before them goes down with them.
bool NeverStartsALine(char32_t c) {
    static constexpr std::u32string_view kMarks =
        U"、。，．！？：；）」』】〕〉》ー…・々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ\uFF09\uFF3D\uFF5D";
    return kMarks.find(c) != std::u32string_view::npos;
}

}  // namespace

Font* Text::activeFont() const { return font ? font.get() : Font::Default().get(); }

// Kerning counts only between characters inside the range, just as Layout moves its pen, so
// measured and drawn widths agree. Callers make sure there is a font first.
float Text::Measure(const std::u32string& cps, size_t begin, size_t end, float size) const {
    Font* f = activeFont();
    float w = 0;
    for (size_t i = begin; i < end; ++i) {
        w += f->Advance(cps[i], size);
        if (i > begin) w += f->Kerning(cps[i - 1], cps[i], size);
    }
    return w;
}

// Greedy line breaking: words (runs of non-space, non-CJK characters) move whole to the next line
// when they do not fit; a word wider than the line is cut between characters.
std::vector<Text::Line> Text::BreakLines(const std::u32string& cps, float size, float maxWidth) const {
    std::vector<Line> lines;
    size_t n = cps.size(), start = 0, i = 0;
    if (n == 0) return lines;
    // Closes the line at `end` and begins the next one at `next`. Trailing spaces are left out of
    // the line and its width, so they do not shift centred or right-aligned text. Leading spaces
    // are skipped only after a wrap; an indent behind a real line break stays.
    auto finish = [&](size_t end, size_t next, bool wrapped) {
        size_t e = end;
        while (e > start && IsSpace(cps[e - 1])) --e;
        lines.push_back({start, e, Measure(cps, start, e, size)});
        start = next;
        // A wrapped line does not start with the spaces it broke at.
        if (wrapped)
            while (start < n && IsSpace(cps[start])) ++start;
        i = start;
    };
    // The small tolerance keeps rounding from breaking a line that is exactly as wide as the
    // rectangle.
    auto fits = [&](size_t from, size_t to) { return Measure(cps, from, to, size) <= maxWidth + 1e-3f; };
    while (i < n) {
        if (cps[i] == '\n') {
            finish(i, i + 1, false);
            continue;
        }
        // j ends the unit that stays together: a whole word, or a single space or CJK character.
        size_t j = i + 1;
        if (!IsSpace(cps[i]) && !IsCjk(cps[i]))
            while (j < n && cps[j] != '\n' && !IsSpace(cps[j]) && !IsCjk(cps[j])) ++j;
        if (IsSpace(cps[i]) || fits(start, j)) {
            i = j;
        } else if (i > start) {
            // When a closing mark does not fit, the CJK character before it moves down too. It
            // stays if it is the first of its line, since moving it would leave an empty line and
            // no progress.
            size_t at = NeverStartsALine(cps[i]) && i - 1 > start && IsCjk(cps[i - 1]) ? i - 1 : i;
            finish(at, at, true);  // the word starts the next line
        } else {
            // One character is taken even if it does not fit, otherwise the loop would never
            // advance.
            size_t k = i + 1;  // the word alone is wider than the line: cut it
            while (k < j && fits(i, k + 1)) ++k;
            finish(k, k, true);
        }
    }
    // Closes the last line. A text ending in a line break gets one more, empty line, so "a\n"
    // counts two.
    if (start < n || lines.empty() || cps[n - 1] == '\n') finish(n, n, false);
    return lines;
}

float Text::BlockHeight(int lines, float size) const {
    if (lines <= 0) return 0;
    Font* f = activeFont();
    // The line step counts between lines only: two lines with a step of 48 and 40 from ascent to
    // descent make 88.
    return (lines - 1) * f->LineHeight(size) * lineSpacing + (f->Ascent(size) - f->Descent(size));
}

// A binary search, which relies on a smaller size fitting whenever a larger one does. The minimum
// is returned even if it does not fit, and the limits are forced to at least 1 and into order.
int Text::FittingSize(const std::u32string& cps, const UiRect& r) const {
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    auto fits = [&](int size) {
        bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
        auto lines = BreakLines(cps, static_cast<float>(size), wrap ? r.width : std::numeric_limits<float>::infinity());
        if (BlockHeight(static_cast<int>(lines.size()), static_cast<float>(size)) > r.height + 1e-3f) return false;
        for (auto& l : lines)
            if (l.width > r.width + 1e-3f) return false;
        return true;
    };
    while (lo < hi) {  // the largest size that fits, or the minimum
        // Rounding up matters: for lo = 10 and hi = 11 it tries 11, while rounding down would try
        // 10 and could set lo to 10 forever.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

TextLayout Text::Layout(float pixelsPerUnit) {
    TextLayout out;
    Font* f = activeFont();
    RectTransform* rt = rectTransform();
    if (!f || !rt) return out;
    UiRect r = rt->rect();
    std::u32string cps = DecodeUtf8(text);
    float size = static_cast<float>(resizeTextForBestFit ? FittingSize(cps, r) : fontSize);
    out.fontSize = size;
    if (size <= 0) return out;

    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines = BreakLines(cps, size, wrap ? r.width : std::numeric_limits<float>::infinity());
    float lineHeight = f->LineHeight(size) * lineSpacing;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float room = r.height - (f->Ascent(size) - f->Descent(size));
        // The first line needs only ascent to descent, each further one a full step. With a height
        // of 100, 40 for the first line and a step of 48, room is 60 and floor(1.25) + 1 keeps 2
        // lines.
        size_t fit = room < -1e-3f ? 0 : static_cast<size_t>(std::floor((room + 1e-3f) / lineHeight)) + 1;
        if (lines.size() > fit) lines.resize(fit);
    }
    out.lineCount = static_cast<int>(lines.size());
    float blockHeight = BlockHeight(out.lineCount, size);
    int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // y grows upwards, so the block hangs down from top: the upper row starts at yMax, the lower
    // one a block's height above yMin.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockHeight * 0.5f : r.yMin() + blockHeight;

    int bucket = f->BucketFor(size * pixelsPerUnit);
    // Glyph boxes are in the pixels of their bucket, and k scales them to local units: size 40
    // drawn from a bucket of 80 pixels gives 0.5. Advance and Kerning take the size itself and
    // need no k.
    float k = size / static_cast<float>(f->BucketPixelSize(bucket));
    struct Placed {
        // Kept until the second pass below, so the font must leave a glyph where it is while later
        // ones are fetched.
        const Font::Glyph* glyph;
        uint32_t cp;
        Vec2 min, max;
    };
    std::vector<Placed> placed;
    float widest = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        float baseline = top - f->Ascent(size) - li * lineHeight;
        float pen = column == 0 ? r.xMin() : column == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += f->Kerning(cps[i - 1], cps[i], size);
            const Font::Glyph& g = f->GetGlyph(cps[i], bucket);
            if (!g.empty) {
                Vec2 lo{pen + g.left * k, baseline + g.bottom * k};
                placed.push_back({&g, cps[i], lo, lo + Vec2{g.w * k, g.h * k}});
            }
            pen += f->Advance(cps[i], size);
        }
    }
    // Texture coordinates once every glyph is baked: baking may have grown the atlas.
    out.atlas = f->Atlas(bucket);
    float aw = static_cast<float>(out.atlas->width()), ah = static_cast<float>(out.atlas->height());
    for (const Placed& p : placed) {
        const Font::Glyph& g = *p.glyph;
        out.quads.push_back({p.cp, p.min, p.max, {g.x / aw, g.y / ah}, {(g.x + g.w) / aw, (g.y + g.h) / ah}});
    }
    out.extent = {widest, blockHeight};
    return out;
}

// The width is unlimited here, so only real line breaks part the text. Both preferred sizes use
// fontSize, even with best fit on.
float Text::preferredWidth() const {
    if (!activeFont()) return 0;
    std::u32string cps = DecodeUtf8(text);
    float widest = 0;
    for (const Line& l : BreakLines(cps, static_cast<float>(fontSize), std::numeric_limits<float>::infinity()))
        widest = std::max(widest, l.width);
    return widest;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    if (!activeFont() || !rt) return 0;
    std::u32string cps = DecodeUtf8(text);
    float width = horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : std::numeric_limits<float>::infinity();
    auto lines = BreakLines(cps, static_cast<float>(fontSize), width);
    return BlockHeight(static_cast<int>(lines.size()), static_cast<float>(fontSize));
}

bool Text::Fits(std::string_view sample) const {
    RectTransform* rt = rectTransform();
    if (!activeFont() || !rt) return true;
    UiRect r = rt->rect();
    float size = static_cast<float>(resizeTextForBestFit ? std::max(1, resizeTextMinSize) : fontSize);
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    std::u32string cps = DecodeUtf8(sample);
    auto lines = BreakLines(cps, size, wrap ? r.width : std::numeric_limits<float>::infinity());
    for (const Line& l : lines) {
        if (l.width > r.width + 1e-3f) return false;
        // A word too wide for the line is cut between two letters: it does not read whole either.
        size_t e = l.end;
        // A line that ends at a space, at a line break or beside a CJK character broke where it
        // may. Any other end before the end of the text means a cut word, as when "abcdef" becomes
        // "abc" and "def".
        if (e > l.begin && e < cps.size() && !IsSpace(cps[e]) && cps[e] != '\n' && !IsCjk(cps[e]) && !IsCjk(cps[e - 1]))
            return false;
    }
    if (verticalOverflow == VerticalWrapMode::Overflow) return true;
    return BlockHeight(static_cast<int>(lines.size()), size) <= r.height + 1e-3f;
}

void Text::Translate() {
    if (key.empty() || key.ends_with('*')) return;
    const std::string& pattern = Strings::Get(key);
    std::vector<std::string> names = Strings::Placeholders(pattern);
    if (names.empty()) {
        text = pattern;
        return;
    }
    // Until its code fills it, a pattern reads with zeros ("0 m"), in the current language.
    if (!text.empty() && text != zeroFilled_) return;
    std::vector<std::pair<std::string, std::string>> zeros;
    for (std::string& n : names) zeros.emplace_back(std::move(n), "0");
    text = zeroFilled_ = Strings::FillPattern(pattern, zeros);
}

void Text::TranslateAll(Scene& scene) {
    for (Transform* root : scene.roots())
        for (Text* t : root->gameObject()->GetComponentsInChildren<Text>(true)) t->Translate();
}

void Text::PopulateMesh(UiMesh& mesh) {
    if (text.empty()) return;
    TextLayout layout = Layout(mesh.pixelsPerUnit());
    if (layout.quads.empty()) return;
    Color base = drawColor();
    auto emit = [&](Vec2 offset, const Color& c) {
        for (const TextLayout::Quad& q : layout.quads) {
            Vec2 lo = q.min + offset, hi = q.max + offset;
            const Vec2 p[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
            const Vec2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y},
                                {q.uvMin.x, q.uvMax.y}};
            mesh.AddQuad(p, uv, c, layout.atlas, true);
        }
    };
    // The shadow goes in first, then the outline, and the glyphs last so that they lie on top. The
    // base alpha is carried into both colours, so they fade with the label.
    if (!(shadowOffset == Vec2{})) emit(shadowOffset, shadowColor * Color(1, 1, 1, base.a));
    if (outlineWidth > 0) {
        // 0.7071 is about 1/√2, which puts the diagonal copies as far out as the straight ones: a
        // width of 2 moves them 1.414 along each axis.
        float w = outlineWidth, d = outlineWidth * 0.7071f;
        const Vec2 around[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (Vec2 o : around) emit(o, outlineColor * Color(1, 1, 1, base.a));
    }
    emit({}, base);
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text);
    f("key", key);
    // Has to follow the text and key fields, since it reads both and may replace the text.
    Translate();
    f("font", fontPath_);
    if (fontPath_.changed) {
        // Cleared here so that the next Reflect does not load the same font again.
        fontPath_.changed = false;
        if (!fontPath_.path.empty()) font = UiAssets::LoadFont(fontPath_.path);
    }
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("lineSpacing", lineSpacing);
    f("horizontalOverflow", horizontalOverflow);
    f("verticalOverflow", verticalOverflow);
    f("resizeTextForBestFit", resizeTextForBestFit);
    f("resizeTextMinSize", resizeTextMinSize);
    f("resizeTextMaxSize", resizeTextMaxSize);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
    f("longestText", longestText);
    f("longestNumber", longestNumber);
}

void Text::OnCopied(const Component& source) {
    if (auto* src = dynamic_cast<const Text*>(&source)) {
        font = src->font;
        // Reflect does not list this field, so it is carried over by hand. Without it the
        // Translate below would take a copied "0 m" for text set by code and leave it in the old
        // language.
        zeroFilled_ = src->zeroFilled_;
    }
    Translate();  // a template loaded in another language
}

}  // namespace engine
