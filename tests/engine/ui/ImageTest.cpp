/*
 * Checks the geometry, colours and batches that UI images put into a 2D draw list. The tests
 * change an image's fields, run the layout and then the draw list build, and inspect the result.
 * Most placements are measured as the covered fraction of a screen rectangle, so they do not
 * depend on how a shape is cut into triangles; a few tests compare vertices directly. The order
 * matters: the layout must run before the lists are built, and a list is read before the next
 * build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/UiSprites.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::Coverage;
using uitest::SignedArea;
using uitest::UiScene;

namespace {

// A 200 x 200 image centred on a 1248 x 1000 overlay: screen x 524..724, y 400..600.
class ImageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas();
        image = ui.MakeWidget<Image>("Image", canvas->transform(), {}, {200, 200});
    }
    // Runs the two steps by hand instead of ticking the scene. The result is a reference to the UI
    // system's own list, not a copy, so finish reading one list before calling this again. `at(0)`
    // throws if no canvas produced a list.
    const DrawList2D& Build() {
        ui.ui->UpdateLayout();
        ui.ui->BuildDrawLists();
        return ui.ui->drawLists().at(0);
    }
    // Part of the image given in fractions of its rectangle, in screen pixels.
    static UiRect Part(float x0, float y0, float x1, float y1) {
        // Fractions run from the lower-left corner with y upwards. Part(0.5, 0, 1, 0.5) is the
        // lower right quarter, x 624..724 and y 400..500.
        return UiRect::MinMax({524 + 200 * x0, 400 + 200 * y0}, {524 + 200 * x1, 400 + 200 * y1});
    }

    UiScene ui;
    Canvas* canvas = nullptr;
    Image* image = nullptr;
};

// `total` is separate from `amount` because a radial fill measures its amount as an angle, and
// equal angles do not cover equal areas of a square.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float total;      // covered fraction of the whole image
    UiRect full;      // a part that must be covered
    UiRect empty;     // a part that must stay empty
};

TEST_F(ImageFixture, FilledGeometryCoversTheFilledFraction) {
    using M = Image::FillMethod;
    // A tenth of a turn is 36 degrees. Starting at the middle of the top edge, the sweep cuts off
    // a right triangle with legs 0.5 and 0.5 * tan 36, whose area is tan 36 / 8, about 0.091 of
    // the image instead of 0.1.
    const float tan36 = std::tan(36 * kDeg2Rad);
    // The origin number depends on the method: 0 and 1 are left and right for horizontal, bottom
    // and top for vertical, while radial fills count bottom, right, top, left from 0 to 3.
    // Clockwise from the bottom goes to the left first, so that quarter is the lower left one.
    const FillCase cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.3f, 0.3f, Part(0, 0, 0.3f, 1), Part(0.3f, 0, 1, 1)},
        {"horizontal from the right", M::Horizontal, 1, true, 0.3f, 0.3f, Part(0.7f, 0, 1, 1), Part(0, 0, 0.7f, 1)},
        {"vertical from the bottom", M::Vertical, 0, true, 0.25f, 0.25f, Part(0, 0, 1, 0.25f), Part(0, 0.25f, 1, 1)},
        {"vertical from the top", M::Vertical, 1, true, 0.25f, 0.25f, Part(0, 0.75f, 1, 1), Part(0, 0, 1, 0.75f)},
        {"radial quarter from the bottom, clockwise", M::Radial360, 0, true, 0.25f, 0.25f, Part(0, 0, 0.5f, 0.5f),
         Part(0.5f, 0, 1, 1)},
        {"radial quarter from the bottom, anticlockwise", M::Radial360, 0, false, 0.25f, 0.25f,
         Part(0.5f, 0, 1, 0.5f), Part(0, 0, 0.5f, 1)},
        {"radial half from the right, clockwise", M::Radial360, 1, true, 0.5f, 0.5f, Part(0, 0, 1, 0.5f),
         Part(0, 0.5f, 1, 1)},
        {"radial three quarters from the left, anticlockwise", M::Radial360, 3, false, 0.75f, 0.75f,
         Part(0.5f, 0, 1, 1), Part(0, 0.5f, 0.5f, 1)},
        {"radial tenth from the top, clockwise", M::Radial360, 2, true, 0.1f, tan36 / 8, Part(0.5f, 0.98f, 0.52f, 1),
         Part(0, 0, 0.5f, 1)},
        {"radial full turn", M::Radial360, 2, true, 1, 1, Part(0, 0, 1, 1), UiRect{}},
    };
    image->type = Image::Type::Filled;
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->setFillAmount(c.amount);
        const DrawList2D& list = Build();
        EXPECT_NEAR(Coverage(list, Part(0, 0, 1, 1)), c.total, 0.01f);
        // For an amount of 0.3 the signed area must be 12000 square pixels, give or take 40. A
        // triangle wound the other way would subtract from it, and one laid over another would
        // count twice.
        EXPECT_NEAR(SignedArea(list), c.total * 200 * 200, 200 * 200 * 1e-3f);  // counter-clockwise, no overlap
        EXPECT_GT(Coverage(list, c.full), 0.97f);
        // The full turn has no empty part and passes a default rectangle, whose zero width skips
        // this check.
        if (c.empty.width > 0) {
            EXPECT_LT(Coverage(list, c.empty), 0.01f);
        }
        // Nothing outside the rectangle.
        EXPECT_EQ(Coverage(list, UiRect::MinMax({500, 380}, {524, 620})), 0.0f);
    }
}

TEST_F(ImageFixture, EmptyFillDrawsNothingAndAmountsAreClamped) {
    image->type = Image::Type::Filled;
    image->setFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    // The negative amount was clamped to zero, and a zero fill must leave no triangles at all, not
    // triangles without area.
    EXPECT_TRUE(Build().indices.empty());
    image->setFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(ImageFixture, SlicedImagesKeepTheirCornersAtAnySize) {
    // The border is one pixel wider than the radius of 40, so the curved part lies wholly within
    // the corner pieces, which are not stretched.
    auto sprite = UiSprites::RoundedRect(128, 128, 40);
    ASSERT_EQ(sprite->border, Vec4(41, 41, 41, 41));
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    image->rectTransform()->setSizeDelta({400, 100});  // x 424..824, y 450..550
    const DrawList2D& list = Build();
    // Sets reduce the vertices to the distinct grid lines. Four values on an axis mean three
    // columns or rows of pieces.
    std::set<float> xs, ys, us;
    for (const Vertex2D& v : list.vertices) {
        xs.insert(v.position.x);
        ys.insert(v.position.y);
        us.insert(v.uv.x);
    }
    // The 41 pixel borders keep their size: 424 + 41 = 465 and 824 - 41 = 783. The texture lines
    // sit at 41 and 128 - 41 = 87 of 128 pixels.
    EXPECT_EQ(xs, (std::set<float>{424, 465, 783, 824}));
    EXPECT_EQ(ys, (std::set<float>{450, 491, 509, 550}));
    EXPECT_EQ(us, (std::set<float>{0, 41.0f / 128, 87.0f / 128, 1}));
    EXPECT_NEAR(Coverage(list, UiRect::MinMax({424, 450}, {824, 550})), 1.0f, 1e-6f);

    image->rectTransform()->setSizeDelta({60, 60});  // borders wider than the image shrink to fit
    std::set<float> small;
    for (const Vertex2D& v : Build().vertices) small.insert(v.position.x);
    // Two borders of 41 need 82 pixels but only 60 are there, so each shrinks to 30. The inner
    // lines then meet at 594 + 30 = 624, which leaves three distinct values instead of four.
    EXPECT_EQ(small, (std::set<float>{594, 624, 654}));
}

TEST(UiSprites, RoundedRectangleHasSoftRoundCorners) {
    auto sprite = UiSprites::RoundedRect(128, 64, 20);
    const Texture& t = *sprite->texture;
    EXPECT_EQ(t.width(), 128);
    EXPECT_EQ(t.height(), 64);
    EXPECT_EQ(t.GetPixel(0, 0).a, 0.0f);        // outside the corner arc
    EXPECT_EQ(t.GetPixel(64, 32).a, 1.0f);      // centre
    EXPECT_EQ(t.GetPixel(64, 0).a, 1.0f);       // straight edge
    // The centre of this pixel is (2.5, 10.5) and the corner's circle is centred on (20, 20). The
    // distance is about 19.9, within half a pixel of the radius 20, so the edge runs through the
    // pixel.
    float arc = t.GetPixel(2, 10).a;            // on the arc: partly covered
    EXPECT_GT(arc, 0.0f);
    EXPECT_LT(arc, 1.0f);
    EXPECT_EQ(t.GetPixel(10, 10).r, 1.0f);      // white, so the image colour tints it
    // The comparison is by pointer: equal arguments must give the same sprite object, not an equal
    // one.
    EXPECT_EQ(UiSprites::RoundedRect(128, 64, 20), sprite);  // cached
}

TEST_F(ImageFixture, PreserveAspectFitsTheSpriteAtThePivot) {
    // A 2:1 sprite in a 200 x 200 rectangle is limited by the width and becomes 200 x 100. It sits
    // in the middle half of the height, with a quarter left empty above and below.
    image->sprite = Sprite::Create(std::make_shared<Texture>(200, 100, Color::White()), 0, 0, 200, 100);
    image->preserveAspect = true;
    const DrawList2D& list = Build();
    EXPECT_NEAR(Coverage(list, Part(0, 0.25f, 1, 0.75f)), 1, 1e-6f);
    EXPECT_EQ(Coverage(list, Part(0, 0, 1, 0.25f)), 0.0f);
    EXPECT_EQ(Coverage(list, Part(0, 0.75f, 1, 1)), 0.0f);
}

TEST_F(ImageFixture, ColourTintAndVisibility) {
    image->color = Color(1, 0.5f, 0.25f, 0.5f);
    image->setTint(Color(0.5f, 0.5f, 0.5f, 1));
    const DrawList2D& list = Build();
    ASSERT_EQ(list.vertices.size(), 4u);
    // Colour and tint multiply channel by channel: 0.5 * 0.5 = 0.25 for green, 0.25 * 0.5 = 0.125
    // for blue, 0.5 * 1 for alpha.
    EXPECT_EQ(list.vertices[0].color, Color(0.5f, 0.25f, 0.125f, 0.5f));
    EXPECT_EQ(list.batches.at(0).texture, nullptr);  // no sprite: plain colour

    image->color.a = 0;
    EXPECT_TRUE(Build().vertices.empty());
    // Each way of hiding the image is undone before the next is tried, so an empty list has a
    // single cause.
    image->color.a = 1;
    image->setEnabled(false);
    EXPECT_TRUE(Build().vertices.empty());
    image->setEnabled(true);
    image->gameObject()->SetActive(false);
    EXPECT_TRUE(Build().vertices.empty());
}

TEST_F(ImageFixture, HierarchyOrderIsDrawOrderAndMasksClip) {
    auto* top = ui.MakeWidget<Image>("Top", canvas->transform(), {0, 0}, {50, 50});
    top->color = Color(1, 0, 0, 1);
    const DrawList2D& list = Build();
    // Two plain images give four vertices each: the fixture's image has 0 to 3 and the later
    // sibling 4 to 7.
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color, Color::White());        // the first sibling first
    EXPECT_EQ(list.vertices[4].color, Color(1, 0, 0, 1));     // the later one over it

    RectTransform* mask = ui.MakeRect("Mask", canvas->transform(), {}, {100, 100});
    mask->gameObject()->AddComponent<RectMask2D>();
    // With false the image keeps its local placement, so it stays centred on the mask, which
    // covers screen x 574..674 and y 450..550.
    image->transform()->SetParent(mask, false);
    // The small image is not under the mask, so it is switched off to keep its pixels out of the
    // coverage measured next.
    top->gameObject()->SetActive(false);
    const DrawList2D& clipped = Build();
    // The mask lets through 100 x 100 of 200 x 200 pixels, which is a quarter.
    EXPECT_NEAR(Coverage(clipped, Part(0, 0, 1, 1)), 0.25f, 1e-6f);
    EXPECT_NEAR(Coverage(clipped, Part(0.25f, 0.25f, 0.75f, 0.75f)), 1, 1e-6f);
}

TEST(ImageWorldCanvas, WorldCanvasesDrawInCanvasUnitsWithTheirTransform) {
    UiScene ui;
    Canvas* world = ui.MakeCanvas("Phone", RenderMode::WorldSpace);
    world->rectTransform()->setSizeDelta({1, 2});
    world->transform()->setPosition({0, 1, 5});
    auto* image = ui.MakeWidget<Image>("Screen", world->transform(), {}, {1, 2});
    (void)image;
    ui.ui->UpdateLayout();
    ui.ui->BuildDrawLists();
    const DrawList2D& list = ui.ui->drawLists().at(0);
    EXPECT_TRUE(list.worldSpace);
    // The canvas position appears only in this matrix. The vertices below stay relative to the
    // canvas centre, half of 1 x 2 units to either side, with vertex 0 at the lower left and
    // vertex 2 at the upper right.
    EXPECT_EQ(list.localToWorld.Translation(), Vec3(0, 1, 5));
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].position, Vec3(-0.5f, -1, 0));
    EXPECT_EQ(list.vertices[2].position, Vec3(0.5f, 1, 0));
}

// A crowded screen left behind does not keep its storage for the rest of the session.
TEST_F(ImageFixture, AListGivesBackTheStorageOfACrowdedScreenLeftBehind) {
    std::vector<Image*> crowd;
    for (int i = 0; i < 400; ++i) crowd.push_back(ui.MakeWidget<Image>("Icon", canvas->transform(), {}, {10, 10}));
    // The fixture's own image is counted with the 400 icons.
    EXPECT_EQ(Build().vertices.size(), 401u * 4);
    for (Image* icon : crowd) icon->gameObject()->SetActive(false);
    // The bound must hold on the first build after the crowd is gone and on the one after it. A
    // quarter of the crowd's need is 401 vertices or 601 indices, while one image is left to draw.
    for (int frame = 0; frame < 2; ++frame) {
        const DrawList2D& list = Build();
        ASSERT_EQ(list.vertices.size(), 4u);
        EXPECT_LT(list.vertices.capacity(), 401u * 4 / 4) << "frame " << frame;
        EXPECT_LT(list.indices.capacity(), 401u * 6 / 4) << "frame " << frame;
    }
}

}  // namespace
