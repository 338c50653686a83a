// Text: a UTF-8 label laid out inside the widget's rectangle (word wrap, CJK characters break
// anywhere, nine alignments, optional best fit), drawn from the font's glyph atlas with an optional
// outline and drop shadow.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/UiAssets.hpp"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

template <>
struct EnumTraits<TextAnchor> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<HorizontalWrapMode> {
    static const EnumInfo& Info();
};
template <>
struct EnumTraits<VerticalWrapMode> {
    static const EnumInfo& Info();
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// Where the glyphs of a text go, in the widget's local space.
struct TextLayout {
    struct Quad {
        uint32_t codepoint = 0;
        Vec2 min, max;      // local units
        Vec2 uvMin, uvMax;  // in `atlas`
    };
    std::shared_ptr<Texture> atlas;
    std::vector<Quad> quads;
    int lineCount = 0;
    float fontSize = 0;  // after best fit
    Vec2 extent;         // widest line, height of the lines
};

class Scene;

class Text : public Graphic {
public:
    std::string text;
    // The string table's key of the text. A plain key's text is shown and follows the language;
    // a pattern with placeholders ("Level {level}") or a family ("app.*", one of its keys) is
    // filled by the code that owns the label, and names what the linter measures.
    std::string key;
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Shrinks the size (not below the minimum) until the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // Outline drawn around the glyphs when outlineWidth > 0 (local units).
    Color outlineColor{0.1f, 0.1f, 0.15f, 0.9f};
    float outlineWidth = 0;
    // Drop shadow drawn when shadowOffset is not zero (local units, y up).
    Color shadowColor{0, 0, 0, 0.5f};
    Vec2 shadowOffset{};
    // The longest text the game ever puts here ("99999 m" for a counter showing "0 m"), so that
    // the template linter can check it fits; not drawn.
    std::string longestText;
    // The largest number the game puts in the placeholders of the key's pattern (the linter
    // measures the pattern filled with it).
    int longestNumber = 0;

    // Shows the key's text in the current language; a pattern its code has not filled yet reads
    // with zeros, a family's text is left to its code.
    void Translate();
    // Every text of the scene, shown or not, in the current language.
    static void TranslateAll(Scene& scene);

    Font* activeFont() const;
    // Lays out the glyphs for text seen at `pixelsPerUnit` screen pixels per local unit.
    TextLayout Layout(float pixelsPerUnit = 1);
    // Width of the text on one line; height of the text wrapped in the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    // Whether `sample` shows whole in the rectangle at the font size (the smallest size with best
    // fit): no line cut off at the bottom, no line wider than the rectangle.
    bool Fits(std::string_view sample) const;

    void PopulateMesh(UiMesh& mesh) override;
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
    void Reflect(Fields& f) override;
    void OnCopied(const Component& source) override;

private:
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0;
    };
    std::vector<Line> BreakLines(const std::u32string& cps, float size, float maxWidth) const;
    float Measure(const std::u32string& cps, size_t begin, size_t end, float size) const;
    float BlockHeight(int lines, float size) const;
    int FittingSize(const std::u32string& cps, const UiRect& r) const;

    UiAssetPath fontPath_{"Font"};
    std::string zeroFilled_;  // the pattern with zeros Translate showed, until code fills it
};

}  // namespace engine
