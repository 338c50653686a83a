/*
 * Checks how anchors, pivot, size and offsets turn into world rectangles, and how a canvas picks
 * its scale for a screen. The tests place rectangles under a known panel, read the world corners
 * back and compare them with numbers worked out by hand. At scale 1 a canvas unit is a pixel, so
 * the values can be followed on paper. The last tests cover the helper functions for rectangle
 * sides and for copying sprites and textures, including what they do with null.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.hpp"
#include "engine/ui/OvExtensions.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// World corners' bottom-left and top-right.
std::pair<Vec2, Vec2> Bounds(RectTransform* rt) {
    // Corners 0 and 2 are opposite, so they give the lowest and highest point of a rectangle that
    // is not rotated.
    Vec3 c[4];
    rt->GetWorldCorners(c);
    return {{c[0].x, c[0].y}, {c[2].x, c[2].y}};
}

// A 400 x 200 panel centred on a 1248 x 1000 overlay at scale 1: world x 424..824, y 400..600.
class RectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas();
        panel = ui.MakeRect("Panel", canvas->transform(), {}, {400, 200});
    }
    UiScene ui;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// The world values are absolute, not relative to the panel, whose lower-left corner is at (424,
// 400).
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 worldMin, worldMax;
};

TEST_F(RectFixture, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // Take "stretched": the size is 400 - 40 by 200 - 60, so 360 x 140. The pivot lies at the
    // panel's centre (624, 500) moved by (-10, -10), which is (614, 490). Half the size to either
    // side gives x 434..794 and y 420..560.
    const AnchorCase cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {584, 495}, {684, 545}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -60}, {-10, -10}, {434, 420}, {794, 560}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {50, 50}, {5, -5}, {429, 545}, {479, 595}},
        {"top edge, stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 30}, {0, -10}, {434, 560}, {814, 590}},
        {"lower right, pivot off centre", {1, 0}, {1, 0}, {1, 0}, {60, 40}, {-4, 6}, {760, 406}, {820, 446}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = ui.MakeRect(c.name, panel);
        rt->setAnchors(c.anchorMin, c.anchorMax);
        rt->setPivot(c.pivot);
        rt->setSizeDelta(c.sizeDelta);
        rt->setAnchoredPosition(c.anchoredPosition);
        auto [lo, hi] = Bounds(rt);
        ExpectNear(lo, c.worldMin);
        ExpectNear(hi, c.worldMax);
        // Local and world sizes agree only because the fixture's canvas has scale 1.
        ExpectNear(rt->rect().size(), c.worldMax - c.worldMin);
        // The rectangle's local origin is its pivot.
        ExpectNear(rt->rect().min(), {-c.pivot.x * rt->rect().width, -c.pivot.y * rt->rect().height});
    }
}

TEST_F(RectFixture, OffsetsReadBackAndMovingOneCornerKeepsTheOther) {
    RectTransform* rt = ui.MakeRect("Stretched", panel);
    rt->setAnchors({0, 0}, {1, 1});
    rt->setOffsetMin({10, 20});
    rt->setOffsetMax({-30, -40});
    ExpectNear(rt->offsetMin(), {10, 20});
    ExpectNear(rt->offsetMax(), {-30, -40});
    // With stretched anchors the size delta is offsetMax minus offsetMin: -30 - 10 = -40 and -40 -
    // 20 = -60. It is the difference from the panel's size, hence negative.
    ExpectNear(rt->sizeDelta(), {-40, -60});
    auto [lo, hi] = Bounds(rt);
    ExpectNear(lo, {434, 420});
    ExpectNear(hi, {794, 560});

    // Moving the lower-left corner changes both the size and the anchored position, and the two
    // must cancel out at the upper-right corner, which stays at (794, 560).
    rt->setOffsetMin({0, 0});
    auto [lo2, hi2] = Bounds(rt);
    ExpectNear(lo2, {424, 400});
    ExpectNear(hi2, {794, 560});
}

TEST_F(RectFixture, ResizingTheParentKeepsChildrenAtTheirAnchors) {
    RectTransform* corner = ui.MakeRect("Corner", panel);
    corner->setAnchors({0, 1}, {0, 1});
    corner->setPivot({0, 1});
    corner->setSizeDelta({50, 50});
    corner->setAnchoredPosition({5, -5});
    RectTransform* fill = ui.MakeRect("Fill", panel);
    fill->StretchToParent(10);
    // The result is dropped on purpose. Reading the corners here puts the child through one
    // placement under the old panel size before the panel changes.
    Bounds(corner);

    panel->setSizeDelta({600, 300});  // now x 324..924, y 350..650
    ExpectNear(corner->anchoredPosition(), {5, -5});  // before anything re-placed it
    auto [lo, hi] = Bounds(corner);
    // The top-left corner is the fixed one here, so it is built from the low x and the high y: 324
    // + 5 and 650 - 5.
    ExpectNear({lo.x, hi.y}, {329, 645});
    ExpectNear(hi - lo, {50, 50});
    auto [flo, fhi] = Bounds(fill);
    ExpectNear(flo, {334, 360});
    // The stretched child keeps its margin of 10, so it grows with the panel to 580 x 280.
    ExpectNear(fhi, {914, 640});
}

TEST_F(RectFixture, ChangingAnchorsOrPivotKeepsAnchoredPositionAndSize) {
    RectTransform* rt = ui.MakeRect("Child", panel, {10, 20}, {100, 50});
    // The numbers stay and the rectangle moves: the same (10, 20) now counts from the panel's
    // lower-left corner instead of its centre.
    rt->setAnchors({0, 0}, {0, 0});
    ExpectNear(rt->anchoredPosition(), {10, 20});
    ExpectNear(rt->sizeDelta(), {100, 50});
    auto [lo, hi] = Bounds(rt);
    ExpectNear((lo + hi) * 0.5f, {434, 420});  // pivot at the lower-left anchor + (10, 20)

    // The pivot stays at (434, 420) in the world. Before, that was the rectangle's centre, and now
    // it is its lower-left corner.
    rt->setPivot({0, 0});
    auto [lo2, hi2] = Bounds(rt);
    ExpectNear(lo2, {434, 420});
}

TEST_F(RectFixture, MovingThroughTheTransformShowsInAnchoredPosition) {
    RectTransform* rt = ui.MakeRect("Child", panel, {10, 20}, {100, 50});
    Bounds(rt);
    // A move in world space has to be carried back into the anchored position: (10 + 7, 20 - 3) =
    // (17, 17) at scale 1.
    rt->setPosition(rt->position() + Vec3{7, -3, 0});
    ExpectNear(rt->anchoredPosition(), {17, 17});
    // The panel grows by 50 on both sides. A stale position would show up here, because the child
    // is placed again from its anchored value.
    panel->setSizeDelta({500, 200});  // centre anchors: the reference point does not move
    Bounds(rt);
    ExpectNear(rt->anchoredPosition(), {17, 17});
}

TEST_F(RectFixture, InsetFromEachParentEdge) {
    struct Case {
        RectTransform::Edge edge;
        float lo, hi;  // world extent along the edge's axis
    };
    // The inset is 10 and the size 50, measured inwards. From the right that is 824 - 10 = 814
    // down to 764, and from the top 600 - 10 = 590 down to 540.
    const Case cases[] = {{RectTransform::Edge::Left, 434, 484},
                          {RectTransform::Edge::Right, 764, 814},
                          {RectTransform::Edge::Bottom, 410, 460},
                          {RectTransform::Edge::Top, 540, 590}};
    for (const Case& c : cases) {
        RectTransform* rt = ui.MakeRect("Inset", panel, {}, {30, 30});
        rt->setPivot({0.3f, 0.7f});  // the pivot must not matter
        rt->SetInsetAndSizeFromParentEdge(c.edge, 10, 50);
        auto [lo, hi] = Bounds(rt);
        // Left and right are checked along x, bottom and top along y.
        bool vertical = c.edge == RectTransform::Edge::Top || c.edge == RectTransform::Edge::Bottom;
        EXPECT_NEAR(vertical ? lo.y : lo.x, c.lo, 1e-3f) << int(c.edge);
        EXPECT_NEAR(vertical ? hi.y : hi.x, c.hi, 1e-3f) << int(c.edge);
    }
}

TEST_F(RectFixture, InstantiateKeepsTheRectangleUnderANewParent) {
    RectTransform* src = ui.MakeRect("Badge", panel);
    src->setAnchors({1, 1}, {1, 1});
    src->setPivot({1, 1});
    src->setSizeDelta({40, 20});
    src->setAnchoredPosition({-6, -4});
    // This parent differs from the panel in place and size, so a copy that kept its world position
    // would fail the corner checks.
    RectTransform* other = ui.MakeRect("Other", canvas->transform(), {100, 100}, {200, 100});  // x 624..824, y 550..650

    GameObject* copy = ui.scene.Instantiate(*src->gameObject(), other);
    // The copy must have a RectTransform, not a plain Transform, or its anchors and sizes would be
    // lost.
    auto* rt = dynamic_cast<RectTransform*>(copy->transform());
    ASSERT_NE(rt, nullptr);
    ExpectNear(rt->anchorMin(), {1, 1});
    ExpectNear(rt->pivot(), {1, 1});
    ExpectNear(rt->sizeDelta(), {40, 20});
    ExpectNear(rt->anchoredPosition(), {-6, -4});
    auto [lo, hi] = Bounds(rt);
    // The anchor is the new parent's upper-right corner (824, 650), and adding (-6, -4) gives
    // (818, 646). The size of 40 x 20 leads to the lower corner.
    ExpectNear(hi, {818, 646});
    ExpectNear(lo, {778, 626});
}

TEST(CanvasScale, MatchesTheReferenceScreenByWidthHeightOrBoth) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The reference screen is 1248 x 2688. A match of 0 uses the width ratio, 1 the height ratio,
    // and 0.5 their geometric mean: for 1080 x 1920 the root of 0.865 * 0.714, about 0.786. The
    // second and third cases have the reference proportions, so both ends agree on 0.5.
    const Case cases[] = {
        {1248, 2688, 0, 1}, {624, 1344, 0, 0.5f}, {624, 1344, 1, 0.5f},
        {1080, 1920, 0, 1080.0f / 1248}, {1080, 1920, 1, 1920.0f / 2688},
        {1080, 1920, 0.5f, std::sqrt(1080.0f / 1248 * 1920.0f / 2688)},
    };
    for (const Case& c : cases) {
        // A fresh scene per case keeps one screen size from affecting the next.
        UiScene ui(c.w, c.h);
        Canvas* canvas = ui.MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        ui.ui->UpdateLayout();
        // The overlay spans the screen: its rectangle in canvas units times the scale.
        EXPECT_NEAR(canvas->rectTransform()->rect().width * c.scale, c.w, 1e-2f);
        EXPECT_NEAR(canvas->rectTransform()->rect().height * c.scale, c.h, 1e-2f);
        Vec3 corners[4];
        canvas->rectTransform()->GetWorldCorners(corners);
        EXPECT_NEAR(corners[2].x, c.w, 1e-2f);  // world space of an overlay is screen pixels
        EXPECT_NEAR(corners[2].y, c.h, 1e-2f);
    }
}

// A layout made for screens up to 9:16 keeps its scale on narrower ones and, on wider ones, takes
// the scale of a 9:16 screen as tall: the overlay still spans the whole screen.
TEST(CanvasScale, AScreenWiderThanTheLayoutIsScaledAsTheWidestItIsMadeFor) {
    struct Case {
        int w, h;
        float scale;
    };
    // 768 x 1024 is wider than the limit, so its scale comes from a width of 1024 * 0.5625 = 576
    // and not 768: 576 / 1248, about 0.46. The 720 x 1280 screen lies exactly on the limit, where
    // both rules give the same scale.
    const Case cases[] = {{390, 844, 390.0f / 1248}, {720, 1280, 720.0f / 1248},
                          {768, 1024, 1024 * 0.5625f / 1248}, {1920, 1080, 1080 * 0.5625f / 1248}};
    for (const Case& c : cases) {
        UiScene ui(c.w, c.h);
        Canvas* canvas = ui.MakeCanvas();
        canvas->maxAspect = 0.5625f;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        ui.ui->UpdateLayout();
        // On the wide screens the canvas gets more units than the reference: 768 / 0.4615 is about
        // 1664 across instead of 1248.
        EXPECT_NEAR(canvas->rectTransform()->rect().width * c.scale, c.w, 1e-2f);
        EXPECT_NEAR(canvas->rectTransform()->rect().height * c.scale, c.h, 1e-2f);
    }
}

TEST_F(RectFixture, WidgetRectExtensionsSetEachSide) {
    RectTransform* rt = ui.MakeRect("Stretched", panel);
    rt->StretchToParent();
    OvWidgetRectExtensions::SetLeft(rt, 10);
    OvWidgetRectExtensions::SetRight(rt, 20);
    OvWidgetRectExtensions::SetTop(rt, 5);
    OvWidgetRectExtensions::SetBottom(rt, 7);
    // All four helpers take distances inwards from the parent's sides. Left and bottom are stored
    // as they are, right and top with the sign turned, so 20 and 5 become (-20, -5).
    ExpectNear(rt->offsetMin(), {10, 7});
    ExpectNear(rt->offsetMax(), {-20, -5});
    auto [lo, hi] = Bounds(rt);
    ExpectNear(lo, {434, 407});
    ExpectNear(hi, {804, 595});

    Log::SetStderrEnabled(false);
    // The error count is shared by the whole run, so the test looks at the difference and not at
    // the total.
    int errors = Log::Count(LogLevel::Error);
    // A null rectangle must be reported with a single error instead of being dereferenced.
    OvWidgetRectExtensions::SetLeft(nullptr, 1);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    Log::SetStderrEnabled(true);
}

TEST(OvExtensions, DuplicatesAreIndependentCopiesOfTheWholeTexture) {
    auto tex = std::make_shared<Texture>(8, 4, Color(1, 0, 0, 1));
    tex->SetPixel(3, 2, Color(0, 1, 0, 0.5f));
    // The sprite shows just a 4 x 2 part of the 8 x 4 texture and has its pivot in a corner, so
    // the checks below can tell a copy of the part from a copy of the whole.
    auto sprite = Sprite::Create(tex, 2, 1, 4, 2, {0, 0});

    auto dupTex = OvTextureExtensions::Duplicate(tex);
    ASSERT_NE(dupTex, nullptr);
    EXPECT_NE(dupTex, tex);
    EXPECT_EQ(dupTex->pixels(), tex->pixels());
    // Writing to the copy and reading the original shows that the pixels are not shared.
    dupTex->SetPixel(0, 0, Color::Black());
    EXPECT_EQ(tex->GetPixel(0, 0), Color(1, 0, 0, 1));

    auto dup = OvSpriteExtensions::Duplicate(sprite);
    ASSERT_NE(dup, nullptr);
    EXPECT_NE(dup->texture, tex);
    EXPECT_EQ(dup->texture->pixels(), tex->pixels());
    // The duplicate does not repeat the source's region or pivot: it covers the full 8 x 4 texture
    // with the pivot at its centre.
    EXPECT_EQ(dup->x, 0);
    EXPECT_EQ(dup->y, 0);
    EXPECT_EQ(dup->width, 8);
    EXPECT_EQ(dup->height, 4);
    EXPECT_EQ(dup->pivot, Vec2(0.5f, 0.5f));

    Log::SetStderrEnabled(false);
    // Both functions pass null through as null, so a caller has to check the result.
    EXPECT_EQ(OvSpriteExtensions::Duplicate(nullptr), nullptr);
    EXPECT_EQ(OvTextureExtensions::Duplicate(nullptr), nullptr);
    Log::SetStderrEnabled(true);
}

}  // namespace
