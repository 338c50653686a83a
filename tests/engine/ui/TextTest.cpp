/*
 * Tests text layout and drawing with the shipped font, from UTF-8 decoding to the choice of glyph
 * atlas. Layout gives glyph quads in the label's own units, with y upward, and most tests measure
 * those directly. Where the drawn result matters, UpdateLayout and then BuildDrawLists produce the
 * triangles a renderer gets, and a small software rasteriser here turns them into a grey image
 * whose lit pixels can be counted. The fixture builds a fresh scene for each test, so settings
 * changed on the label do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/Png.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/Text.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

// Atlas pixels inside a glyph's rectangle that are more than half covered.
int InkedPixels(const Texture& atlas, const TextLayout::Quad& q) {
    // Texture coordinates times the atlas size can land a hair beside the whole pixel edge;
    // rounding restores it where truncation could lose a column or row.
    int x0 = int(std::lround(q.uvMin.x * atlas.width())), x1 = int(std::lround(q.uvMax.x * atlas.width()));
    int y0 = int(std::lround(q.uvMin.y * atlas.height())), y1 = int(std::lround(q.uvMax.y * atlas.height()));
    int inked = 0;
    // The far edges are excluded, so pixels that begin a neighbouring glyph are not counted.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) inked += atlas.GetPixel(x, y).a > 0.5f;
    return inked;
}

// A PNG of a coverage image (grey, stored bottom row first), to look at.
void WritePng(const std::string& file, int w, int h, const std::vector<uint8_t>& bottomUpGrey) {
    std::vector<uint8_t> rgba(bottomUpGrey.size() * 4);
    for (size_t i = 0; i < bottomUpGrey.size(); ++i) std::fill_n(&rgba[i * 4], 3, bottomUpGrey[i]);
    // The qualifier is needed: without it the call would find this function, which has the same
    // parameters, and recurse without end.
    engine::WritePng(file, w, h, rgba);
}

// Draws the list's alpha-textured triangles over a region of the screen, as the renderer would.
std::vector<uint8_t> Render(const DrawList2D& list, const UiRect& region) {
    int w = int(region.width), h = int(region.height);
    std::vector<float> out(size_t(w) * h, 0);
    for (const DrawBatch2D& b : list.batches) {
        // Three indices make a triangle; a remainder of fewer than three is not read.
        for (uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount; i += 3) {
            const Vertex2D& A = list.vertices[list.indices[i]];
            const Vertex2D& B = list.vertices[list.indices[i + 1]];
            const Vertex2D& C = list.vertices[list.indices[i + 2]];
            Vec2 a{A.position.x, A.position.y}, bb{B.position.x, B.position.y}, c{C.position.x, C.position.y};
            float area = uitest::Edge(a, bb, c);
            // This is twice the triangle's signed area. It divides the weights below, so a
            // triangle without area has to be skipped.
            if (std::fabs(area) < 1e-6f) continue;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    Vec2 p{region.x + x + 0.5f, region.y + y + 0.5f};
                    // Each weight is the share of the triangle opposite its corner: at corner a,
                    // wa is 1 and the others 0. Dividing by the signed area makes the weights
                    // positive inside for either winding, so both are drawn.
                    float wa = uitest::Edge(bb, c, p) / area, wb = uitest::Edge(c, a, p) / area, wc = 1 - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    Vec2 uv = A.uv * wa + B.uv * wb + C.uv * wc;
                    // Takes the nearest texel, without filtering. A batch without a texture counts
                    // as fully covered.
                    float alpha = b.texture ? b.texture->GetPixel(int(uv.x * b.texture->width()),
                                                                  int(uv.y * b.texture->height())).a
                                            : 1.0f;
                    float lum = (A.color.r + A.color.g + A.color.b) / 3;
                    float& dst = out[size_t(y) * w + x];
                    // Blends over what is already there, in draw order: white at half alpha gives
                    // 0.5 on black, and a second layer 0.75.
                    dst = dst * (1 - alpha * A.color.a) + lum * alpha * A.color.a;
                }
        }
    }
    std::vector<uint8_t> grey(out.size());
    for (size_t i = 0; i < out.size(); ++i) grey[i] = uint8_t(std::lround(std::clamp(out[i], 0.0f, 1.0f) * 255));
    return grey;
}

class TextFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoots({RH_RESOURCES_DIR});  // the shipped font comes from the resources folder
        // The canvas comes first because the label is made as its child, 400 by 100 and centred on
        // it.
        canvas = ui.MakeCanvas();
        text = ui.MakeWidget<Text>("Label", canvas->transform(), {}, {400, 100});
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // the default font without checking it.
        ASSERT_NE(Font::Default(), nullptr) << "the shipped UI font did not load";
    }
    UiScene ui;
    Canvas* canvas = nullptr;
    Text* text = nullptr;
};

TEST(Utf8, DecodesMultiByteCharactersAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("等级3"), (std::u32string{0x7B49, 0x7EA7, U'3'}));
    EXPECT_EQ(DecodeUtf8("caf\xC3\xA9"), (std::u32string{U'c', U'a', U'f', 0xE9}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    // These are the first two bytes of the three-byte 等. Each stray byte gives its own replacement
    // character, not one for the whole sequence.
    EXPECT_EQ(DecodeUtf8("\xE7\xAD"), (std::u32string{0xFFFD, 0xFFFD}));  // cut short
}

TEST_F(TextFixture, TheShippedFontCoversLatinDigitsAndTheGamesCjk) {
    Font& f = *Font::Default();
    for (char32_t c : std::u32string(U"等级0123456789 AZaz!?.,:%+-éüß×·“”…、。"))
        EXPECT_TRUE(f.HasGlyph(c)) << std::hex << uint32_t(c);
}

TEST_F(TextFixture, LevelLabelProducesInkedGlyphQuads) {
    text->text = "等级3";
    text->fontSize = 48;
    TextLayout layout = text->Layout(1);
    // Fatal on a mismatch, since the loop below indexes three quads.
    ASSERT_EQ(layout.quads.size(), 3u);
    ASSERT_NE(layout.atlas, nullptr);
    EXPECT_EQ(layout.lineCount, 1);
    const char32_t expected[] = {0x7B49, 0x7EA7, U'3'};
    for (size_t i = 0; i < 3; ++i) {
        const TextLayout::Quad& q = layout.quads[i];
        EXPECT_EQ(q.codepoint, expected[i]);
        EXPECT_GT(q.max.x - q.min.x, 10);
        EXPECT_GT(q.max.y - q.min.y, 20);
        if (i > 0) {
            EXPECT_GT(q.min.x, layout.quads[i - 1].min.x);  // left to right
        }
        // A glyph fills a good part of its box: CJK strokes, a bold digit.
        int area = int((q.uvMax.x - q.uvMin.x) * layout.atlas->width() * (q.uvMax.y - q.uvMin.y) * layout.atlas->height());
        EXPECT_GT(InkedPixels(*layout.atlas, q), area / 6) << "glyph " << i;
    }

    // What the renderer gets: one alpha-textured batch; rendered, the label shows ink.
    text->color = Color::White();
    text->alignment = TextAnchor::MiddleCenter;
    // Layout has to run first: the draw lists are built from the rectangles it settles.
    ui.ui->UpdateLayout();
    ui.ui->BuildDrawLists();
    const DrawList2D& list = ui.ui->drawLists().at(0);
    // All three glyphs share one atlas, so they need no second batch.
    ASSERT_EQ(list.batches.size(), 1u);
    EXPECT_TRUE(list.batches[0].alphaTexture);
    // The label's rectangle on the 1248 by 1000 screen: its centre is (624, 500), and 200 to
    // either side and 50 up and down give these corners.
    UiRect region = UiRect::MinMax({424, 450}, {824, 550});
    std::vector<uint8_t> image = Render(list, region);
    size_t lit = std::count_if(image.begin(), image.end(), [](uint8_t v) { return v > 128; });
    // The region has 40,000 pixels, so more than 2,000 must be brighter than half.
    EXPECT_GT(lit, image.size() / 20);

    // For a look: the atlas and the rendered label, in the build folder.
    const Texture& atlas = *layout.atlas;
    std::vector<uint8_t> grey(size_t(atlas.width()) * atlas.height());
    // Takes the last channel of each pixel, whatever the channel count: with four channels pixel 0
    // reads byte 3, with one channel byte 0.
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = atlas.pixels()[(i + 1) * size_t(atlas.channels()) - 1];
    WritePng(std::string(RH_BINARY_DIR) + "/ui_glyph_atlas.png", atlas.width(), atlas.height(), grey);
    WritePng(std::string(RH_BINARY_DIR) + "/ui_text_level.png", int(region.width), int(region.height), image);
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInTheRectangle) {
    text->text = "Level 12";
    text->fontSize = 40;
    // The rectangle is in the label's own space, as the quads are, so the two compare directly.
    UiRect r = text->rectTransform()->rect();
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre/middle, 2 right/lower
    };
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                   Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::UpperRight, 2, 0}}) {
        text->alignment = c.anchor;
        TextLayout layout = text->Layout(1);
        ASSERT_FALSE(layout.quads.empty());
        // The text stays on one line, so the first and last quads hold its left and right ends.
        // Top and bottom need the loop, because glyph heights differ.
        float left = layout.quads.front().min.x, right = layout.quads.back().max.x;
        float top = -INFINITY, bottom = INFINITY;
        for (auto& q : layout.quads) {
            top = std::max(top, q.max.y);
            bottom = std::min(bottom, q.min.y);
        }
        SCOPED_TRACE(int(c.anchor));
        if (c.column == 0) {
            EXPECT_NEAR(left, r.xMin(), 6);
        }
        if (c.column == 1) {
            EXPECT_NEAR((left + right) / 2, r.center().x, 3);
        }
        if (c.column == 2) {
            EXPECT_NEAR(right, r.xMax(), 6);
        }
        if (c.row == 0) {
            EXPECT_NEAR(top, r.yMax(), 14);  // the font's ascent sits above capitals
        }
        if (c.row == 1) {
            // The tolerance is wider than for the column, because the line is centred by its font
            // metrics while this measures the glyph boxes.
            EXPECT_NEAR((top + bottom) / 2, r.center().y, 8);
        }
        if (c.row == 2) {
            EXPECT_NEAR(bottom, r.yMin(), 14);
        }
        // Whatever the anchor, no glyph may leave the rectangle vertically.
        EXPECT_LE(top, r.yMax());
        EXPECT_GE(bottom, r.yMin());
    }
}

TEST_F(TextFixture, WrapsWordsAndCjkAndTruncatesLines) {
    text->fontSize = 40;
    text->rectTransform()->setSizeDelta({150, 400});
    text->text = "alpha beta gamma";
    // At this size no two of the words fit side by side in 150, so each gets its own line.
    EXPECT_EQ(text->Layout().lineCount, 3);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lineCount, 1);
    text->horizontalOverflow = HorizontalWrapMode::Wrap;

    text->text = "等级等级等级";  // each ideograph is one em wide: three a line
    // Three ideographs take 120 of the 150 and a fourth would need 160, so six make two lines.
    EXPECT_EQ(text->Layout().lineCount, 2);
    text->text = "one\ntwo\n\nfour";
    // The empty line between the two breaks counts as a line.
    EXPECT_EQ(text->Layout().lineCount, 4);
    // A full stop never starts a line: the ideograph before it goes down with it.
    text->text = "等级等。";
    TextLayout marks = text->Layout();
    ASSERT_EQ(marks.lineCount, 2);
    float firstLine = marks.quads.front().min.y;
    // With y upward, a lower line has smaller values. The margin of half the font size tells a new
    // line from mere differences in glyph shape.
    EXPECT_EQ(std::count_if(marks.quads.begin(), marks.quads.end(), [&](auto& q) { return q.min.y < firstLine - 20; }), 2);
    // A no-break space (the thousands of French and Russian numbers) keeps its number whole.
    text->text = "alpha\u00A0beta";
    EXPECT_FALSE(text->Fits(text->text));
    text->text = "alpha beta";
    // Fits accepts wrapping between words: these two words take two lines and still fit, while
    // joined by the no-break space they are one word wider than the line.
    EXPECT_TRUE(text->Fits(text->text));

    text->text = "supercalifragilistic";  // wider than a line: cut between letters
    TextLayout cut = text->Layout();
    EXPECT_GE(cut.lineCount, 2);
    // The rectangle is centred on its origin, so its right edge is at 75; the 2 is slack for the
    // glyph's box.
    for (auto& q : cut.quads) EXPECT_LE(q.max.x, 75 + 2);

    Font& f = *Font::Default();
    // One step from line to line plus the height of a single line. Descent is negative below the
    // baseline, so subtracting it adds to the height.
    float twoLines = f.LineHeight(40) + (f.Ascent(40) - f.Descent(40));
    // The spare unit keeps rounding from costing the second line, and is far too little for a
    // third, which is therefore dropped until vertical overflow is allowed.
    text->rectTransform()->setSizeDelta({150, twoLines + 1});
    text->text = "alpha beta gamma";
    EXPECT_EQ(text->Layout().lineCount, 2);
    text->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lineCount, 3);
}

TEST_F(TextFixture, BestFitShrinksUntilTheTextFits) {
    text->rectTransform()->setSizeDelta({300, 120});
    text->text = "A rather long label that cannot fit at full size";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 80;
    TextLayout layout = text->Layout();
    EXPECT_LT(layout.fontSize, 80);
    EXPECT_GE(layout.fontSize, 10);
    EXPECT_LE(layout.extent.y, 120 + 1e-3f);
    EXPECT_LE(layout.extent.x, 300 + 1e-3f);
    text->text = "Hi";
    // The size is worked out anew for each text: a short one gets the maximum, untouched by the
    // shrinking before it.
    EXPECT_EQ(text->Layout().fontSize, 80);
}

TEST_F(TextFixture, OutlineAndShadowDrawUnderTheGlyphs) {
    text->text = "OK";
    text->color = Color::White();
    text->outlineWidth = 3;
    text->outlineColor = Color(0, 0, 0, 1);
    text->shadowOffset = {4, -4};
    ui.ui->UpdateLayout();
    ui.ui->BuildDrawLists();
    const DrawList2D& list = ui.ui->drawLists().at(0);
    // Two glyphs of four vertices, drawn ten times: one shadow, eight outline copies and the text
    // itself, 80 in all.
    ASSERT_EQ(list.vertices.size(), 2u * 4 * (1 + 8 + 1));
    // The layout is relative to the label's centre and the draw list to the screen's corner, so
    // taking off 624, half the screen width, leaves just the shadow's offset of 4.
    TextLayout layout = text->Layout();
    // First the shadow (offset), then eight outline copies, the white glyphs last.
    EXPECT_NEAR(list.vertices[0].position.x - 624 - layout.quads[0].min.x, 4, 1e-3f);
    // The shadow takes vertices 0 to 7, so 8 starts the first outline copy.
    EXPECT_EQ(list.vertices[8].color, Color(0, 0, 0, 1));
    EXPECT_EQ(list.vertices.back().color, Color::White());
}

TEST_F(TextFixture, PreferredSizeMeasuresTheText) {
    text->fontSize = 40;
    text->text = "等级";
    EXPECT_NEAR(text->preferredWidth(), 80, 0.5f);  // two em-wide ideographs
    // A width of 50 holds one 40-wide ideograph, so the text wraps to two lines. The height of 10
    // must not limit the answer.
    text->rectTransform()->setSizeDelta({50, 10});
    Font& f = *Font::Default();
    EXPECT_NEAR(text->preferredHeight(), f.LineHeight(40) + f.Ascent(40) - f.Descent(40), 1e-3f);
    text->text = "";
    // An empty text asks for no height at all, not for that of one blank line.
    EXPECT_EQ(text->preferredHeight(), 0);
}

TEST_F(TextFixture, GlyphsAreBakedForTheSizeTheyAreSeenAt) {
    text->text = "8";
    text->fontSize = 20;
    auto small = text->Layout(1).atlas;
    auto big = text->Layout(4).atlas;  // 80 screen pixels: a larger bucket
    EXPECT_NE(small, big);
    EXPECT_EQ(text->Layout(1).atlas, small);  // and the same bucket again
}

}  // namespace
