/*
 * Checks where layout groups, layout elements and size fitters put the rectangles under a fixed
 * panel. The first tests set up children, force a rebuild and compare world boxes with positions
 * worked out by hand. The later ones tick the scene instead, so that the UI system itself decides
 * when to lay out. They compare the outcome of a normal frame with a full layout from the canvas
 * down, and count layouts to show that an unchanged canvas costs none.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutGroup.hpp"
#include "engine/ui/UiSprites.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

struct Box {
    float left, bottom, right, top;
};

// Corner 0 is the lower left and corner 2 the upper right. These two describe the whole box as
// long as nothing is rotated.
Box WorldBox(RectTransform* rt) {
    Vec3 c[4];
    rt->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

void ExpectBox(RectTransform* rt, Box want) {
    Box b = WorldBox(rt);
    EXPECT_NEAR(b.left, want.left, 1e-3f) << rt->name();
    EXPECT_NEAR(b.bottom, want.bottom, 1e-3f) << rt->name();
    EXPECT_NEAR(b.right, want.right, 1e-3f) << rt->name();
    EXPECT_NEAR(b.top, want.top, 1e-3f) << rt->name();
}

// A 400 x 300 panel on a 1248 x 1000 overlay: world x 424..824, y 350..650.
class LayoutFixture : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas();
        panel = ui.MakeRect("Panel", canvas->transform(), {}, {400, 300});
    }
    // The position is left at zero because the group under test is expected to overwrite it. The
    // size matters where the group does not control that axis.
    RectTransform* Child(const char* name, Vec2 size) { return ui.MakeRect(name, panel, {}, size); }
    // Lays the panel out at once, without a frame, so a test sees exactly one rebuild after its
    // change.
    void Rebuild() { LayoutRebuilder::ForceRebuildLayoutImmediate(panel); }

    UiScene ui;
    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

TEST_F(LayoutFixture, VerticalGroupStacksFromTheTopWithPaddingSpacingAndAlignment) {
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom. The first child therefore starts at x 424 + 10 and
    // its top is at 650 - 5 = 645.
    group->padding = {10, 20, 5, 0};
    group->spacing = 8;
    RectTransform* a = Child("A", {100, 40});
    RectTransform* b = Child("B", {150, 60});
    RectTransform* c = Child("C", {50, 20});

    Rebuild();
    ExpectBox(a, {434, 605, 534, 645});
    // A ends at 605 and the spacing is 8, so B hangs from 597. C follows in the same way from 537
    // - 8 = 529. Widths differ because the group does not control them.
    ExpectBox(b, {434, 537, 584, 597});
    ExpectBox(c, {434, 509, 484, 529});

    group->childAlignment = TextAnchor::UpperCenter;  // inner width 370
    Rebuild();
    // The inner left edge is 434, and (370 - 100) / 2 = 135 is added to centre a child 100 wide.
    ExpectBox(a, {569, 605, 669, 645});

    group->childAlignment = TextAnchor::LowerRight;  // block 136 high in 295: 159 spare
    Rebuild();
    // The 159 spare pixels go above the block, so A's top drops from 645 to 486, and C ends on the
    // panel's lower edge.
    ExpectBox(a, {704, 446, 804, 486});
    ExpectBox(c, {754, 350, 804, 370});
}

TEST_F(LayoutFixture, ControlledWidthsExpandToTheGroup) {
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 0, 0};
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    RectTransform* a = Child("A", {100, 40});
    Rebuild();
    // The width becomes 400 - 10 - 20 = 370 instead of the child's own 100. The height is not
    // controlled and stays 40.
    ExpectBox(a, {434, 610, 804, 650});
}

TEST_F(LayoutFixture, HorizontalGroupSharesSpareRoomByFlexibilityAndShrinksTowardsMinimum) {
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = true;
    RectTransform* a = Child("A", {10, 300});
    RectTransform* b = Child("B", {10, 300});
    auto* la = a->gameObject()->AddComponent<LayoutElement>();
    auto* lb = b->gameObject()->AddComponent<LayoutElement>();
    la->preferredWidth = lb->preferredWidth = 50;
    la->flexibleWidth = 1;
    lb->flexibleWidth = 3;
    Rebuild();  // 290 spare: a gets a quarter, b three quarters
    // The spare 290 is what 400 leaves after the spacing of 10 and two preferred widths of 50. A
    // gets 50 + 72.5 = 122.5 and B gets 50 + 217.5 = 267.5.
    ExpectBox(a, {424, 350, 546.5f, 650});
    ExpectBox(b, {556.5f, 350, 824, 650});

    // A negative value counts as not set, which takes the flexible share out of the second half of
    // the test.
    la->flexibleWidth = lb->flexibleWidth = -1;
    group->spacing = 0;
    la->minWidth = lb->minWidth = 100;
    la->preferredWidth = lb->preferredWidth = 300;
    Rebuild();  // 400 between minimum 200 and preferred 600: half way
    // (400 - 200) / (600 - 200) = 0.5, so each child gets 100 + 0.5 * (300 - 100) = 200.
    ExpectBox(a, {424, 350, 624, 650});
    ExpectBox(b, {624, 350, 824, 650});
}

// Children wider together than their row overflow it as its alignment says: a centred row
// overflows both sides alike (the phone's row of apps stays over the phone), a left one to the right.
TEST_F(LayoutFixture, ARowWiderThanItsGroupOverflowsAsItIsAligned) {
    struct Case {
        TextAnchor alignment;
        // Centring gives 424 + (400 - 620) / 2 = 314, and right alignment gives 824 - 620 = 204.
        // The spare room is negative here and must not be cut to zero, or all three rows would
        // start at 424.
        float left;  // of the first child; the row is 3 x 200 + 2 x 10 = 620 wide in a 400 panel
    } cases[] = {{TextAnchor::MiddleLeft, 424}, {TextAnchor::MiddleCenter, 314}, {TextAnchor::MiddleRight, 204}};
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    RectTransform* a = Child("A", {200, 50});
    RectTransform* b = Child("B", {200, 50});
    RectTransform* c = Child("C", {200, 50});
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.alignment));
        group->childAlignment = k.alignment;
        Rebuild();
        ExpectBox(a, {k.left, 475, k.left + 200, 525});
        ExpectBox(b, {k.left + 210, 475, k.left + 410, 525});
        ExpectBox(c, {k.left + 420, 475, k.left + 620, 525});
    }
}

TEST_F(LayoutFixture, GridFillsRowsOfFixedCells) {
    auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    // The odd size of 7 x 7 shows that the grid replaces the children's own size with the cell
    // size.
    for (const char* n : {"0", "1", "2", "3", "4"}) cells.push_back(Child(n, {7, 7}));

    Rebuild();  // (400 + 10) / 110: three columns
    // The last column needs no spacing after it, which is why one spacing is added to the width
    // before dividing: 410 / 110 is 3.7, rounded down.
    EXPECT_EQ(grid->ColumnCount(5), 3);
    ExpectBox(cells[0], {424, 600, 524, 650});
    ExpectBox(cells[2], {644, 600, 744, 650});
    // Index 3 opens the second row, one cell and one spacing lower: 650 - 55 = 595 at its top.
    ExpectBox(cells[3], {424, 545, 524, 595});

    grid->childAlignment = TextAnchor::UpperCenter;  // 320 wide block in 400
    Rebuild();
    // Three cells and two gaps take 320, so the block moves right by 80 / 2 = 40.
    ExpectBox(cells[0], {464, 600, 564, 650});

    grid->childAlignment = TextAnchor::UpperLeft;
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    Rebuild();
    // With two columns, index 3 is row 1, column 1, and index 4 opens row 2, whose top is at 650 -
    // 2 * 55 = 540.
    ExpectBox(cells[3], {534, 545, 634, 595});
    ExpectBox(cells[4], {424, 490, 524, 540});
    // Axis 1 is the vertical one. Five cells in two columns make three rows.
    EXPECT_FLOAT_EQ(grid->CalculateAxis(1).preferred, 3 * 50 + 2 * 5);
}

TEST_F(LayoutFixture, FitterSizesContentToItsGroup) {
    RectTransform* content = ui.MakeRect("Content", panel);
    // Anchored along the top edge with its pivot there too, the content keeps its top at 650 and
    // grows downwards when the fitter changes the height.
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 10});
    content->setAnchoredPosition({0, 0});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 5, 5};
    group->spacing = 10;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    // Only the height is fitted. The width keeps following the panel through the stretched
    // anchors.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const char* n : {"a", "b", "c"}) ui.MakeRect(n, content, {}, {100, 40});

    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    EXPECT_NEAR(content->rect().height, 5 + 3 * 40 + 2 * 10 + 5, 1e-3f);
    // The fitted 150 replaces the height of 10 given above.
    ExpectBox(content, {424, 650 - 150, 824, 650});
}

TEST_F(LayoutFixture, InactiveAndIgnoredChildrenTakeNoPlace) {
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* a = Child("A", {100, 40});
    RectTransform* hidden = Child("Hidden", {100, 40});
    RectTransform* ignored = Child("Ignored", {100, 40});
    RectTransform* b = Child("B", {100, 40});
    // The two children are left out in different ways: one by being inactive, the other by its
    // layout element while it stays active.
    hidden->gameObject()->SetActive(false);
    ignored->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    ignored->setAnchoredPosition({33, 44});
    Rebuild();
    ExpectBox(a, {424, 610, 524, 650});
    // B touches A, which shows that neither child between them left a gap. The ignored one also
    // keeps the position it was given.
    ExpectBox(b, {424, 570, 524, 610});
    EXPECT_EQ(ignored->anchoredPosition(), Vec2(33, 44));
    (void)group;
}

TEST_F(LayoutFixture, TheUiSystemLaysOutEveryFrame) {
    panel->gameObject()->AddComponent<VerticalLayoutGroup>()->spacing = 10;
    RectTransform* a = Child("A", {100, 40});
    // No rebuild is forced in this test: the tick alone has to place the children, including one
    // that appears after a layout has already run.
    ui.scene.Tick(1.0 / 60);
    RectTransform* b = Child("B", {100, 40});  // added between frames
    ui.scene.Tick(1.0 / 60);
    ExpectBox(a, {424, 610, 524, 650});
    ExpectBox(b, {424, 560, 524, 600});
}

// The UI system lays a canvas out only when something under it changed. After each kind of
// change, one frame must leave every widget where a full layout from scratch puts it.
class LayoutAfterChange : public LayoutFixture {
protected:
    // The base SetUp has to run first because it makes the panel. The children cover different
    // sources of size: a layout element, a text and a sprite. The group controls both axes, so a
    // change in any of those sizes can move the siblings.
    void SetUp() override {
        LayoutFixture::SetUp();
        group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->childControlWidth = group->childControlHeight = true;
        group->spacing = 4;
        a = Child("A", {100, 40});
        element = a->gameObject()->AddComponent<LayoutElement>();
        element->preferredHeight = 30;
        label = ui.MakeWidget<Text>("Label", panel, {}, {100, 40});
        label->text = "short";
        label->horizontalOverflow = HorizontalWrapMode::Overflow;
        picture = ui.MakeWidget<Image>("Picture", panel, {}, {10, 10});
        picture->sprite = UiSprites::RoundedRect(64, 32, 8);
        b = Child("B", {100, 40});
        b->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 25;
        // Lets the first layout settle, so that the changes start from a canvas that is already
        // laid out.
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ui.scene.Tick(1.0 / 60);
    }
    // Boxes follow the sibling order and the panel comes last, so an index in a failure message
    // names a position under the panel, not a fixed widget.
    std::vector<Box> Boxes() {
        std::vector<Box> out;
        for (Transform* t : panel->children()) out.push_back(WorldBox(ComponentCast<RectTransform>(t)));
        out.push_back(WorldBox(panel));
        return out;
    }
    // The boxes left by the frame must be copied before the rebuild, which overwrites them. If the
    // frame missed a change, the forced layout moves something and the two lists differ.
    void ExpectSameAsFullLayout(const char* change) {
        std::vector<Box> afterFrame = Boxes();
        // The rebuild starts at the canvas, so it covers whatever lies above the panel as well.
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas->rectTransform());
        std::vector<Box> full = Boxes();
        ASSERT_EQ(afterFrame.size(), full.size()) << change;
        for (size_t i = 0; i < full.size(); ++i) {
            EXPECT_NEAR(afterFrame[i].left, full[i].left, 1e-3f) << change << ", widget " << i;
            EXPECT_NEAR(afterFrame[i].bottom, full[i].bottom, 1e-3f) << change << ", widget " << i;
            EXPECT_NEAR(afterFrame[i].right, full[i].right, 1e-3f) << change << ", widget " << i;
            EXPECT_NEAR(afterFrame[i].top, full[i].top, 1e-3f) << change << ", widget " << i;
        }
    }
    VerticalLayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    Text* label = nullptr;
    Image* picture = nullptr;
    RectTransform *a = nullptr, *b = nullptr;
};

TEST_F(LayoutAfterChange, EveryKindOfChangeIsLaidOutOnTheNextFrame) {
    struct Change {
        const char* what;
        std::function<void()> make;
        int frames = 1;  // a destroyed object leaves at the end of its frame, after the layout
    };
    // The changes add up on one scene and their order matters: switching on undoes switching off,
    // B is not used after its destruction, and the group is disabled last because it would no
    // longer arrange anything for later entries.
    const std::vector<Change> changes = {
        {"a group's field", [&] { group->spacing = 12; }},
        {"a layout element's field", [&] { element->preferredHeight = 55; }},
        {"a text's content", [&] { label->text = "a much longer line of text"; }},
        {"a text's size", [&] { label->fontSize = 64; }},
        {"a picture set from code", [&] { picture->sprite = UiSprites::RoundedRect(64, 96, 8); }},
        {"a rectangle's size", [&] { panel->setSizeDelta({420, 360}); }},
        {"a child switched off", [&] { a->gameObject()->SetActive(false); }},
        {"a child switched on", [&] { a->gameObject()->SetActive(true); }},
        {"the sibling order", [&] { b->SetAsFirstSibling(); }},
        {"a child added", [&] { Child("C", {100, 40}); }},
        {"a child destroyed", [&] { ui.scene.Destroy(b->gameObject()); }, 2},
        {"a child moved elsewhere", [&] { a->SetParent(canvas->transform(), false); }},
        {"a layout element disabled", [&] { element->setEnabled(false); }},
        {"the screen resized", [&] { Screen::width = 1000; }},
        {"the group disabled", [&] { group->setEnabled(false); }},
    };
    for (const Change& c : changes) {
        c.make();
        // One frame is all the UI system gets to notice the change, except for the destroyed
        // child, which needs a second one.
        Frames(c.frames);
        ExpectSameAsFullLayout(c.what);
    }
}

TEST_F(LayoutAfterChange, AQuietCanvasIsNotLaidOutAgain) {
    // The counter is compared with an earlier reading, as SetUp has already run layouts.
    uint64_t before = ui.ui->layoutsRun();
    Frames(5);
    EXPECT_EQ(ui.ui->layoutsRun(), before);
    label->text = "changed";
    Frames(1);
    // The count must rise within one frame of the change. How many layouts that takes is left
    // open.
    EXPECT_GT(ui.ui->layoutsRun(), before);
    Frames(2);  // the layout's own changes settle within a frame
    before = ui.ui->layoutsRun();
    Frames(5);
    EXPECT_EQ(ui.ui->layoutsRun(), before);
}

}  // namespace
