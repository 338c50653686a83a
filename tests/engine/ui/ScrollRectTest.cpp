/*
 * Drives a vertical scroll view with simulated finger presses and moves, ticking the scene between
 * them, and watches how far the content has travelled. The content hangs from the viewport's top,
 * so its anchored y is the distance scrolled: 0 at the top and 600 at the bottom. The tests cover
 * the normalised position, the clamped and elastic ends, inertia, and who gets a press when a
 * button lies inside the list.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

// A 400 x 400 viewport over a list 1000 high that starts at its top: 600 can scroll.
class ScrollFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* canvas = ui.MakeCanvas();
        auto* bg = ui.MakeWidget<Image>("Scroll", canvas->transform(), {}, {400, 400});
        bg->gameObject()->AddComponent<RectMask2D>();
        scroll = bg->gameObject()->AddComponent<ScrollRect>();
        content = ui.MakeRect("Content", bg->transform());
        // Anchor and pivot at the top make a longer list grow downwards and turn the anchored y
        // into the scroll distance, which every check here relies on.
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 1000});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        // One frame lets the view take in its content and sizes before a test touches it.
        Frame();
    }
    void Frame() { ui.scene.Tick(1.0 / 60); }
    EventSystem& events() { return ui.ui->events(); }
    float Y() { return content->anchoredPosition().y; }
    // Drags the list with a finger from the viewport's centre, `steps` moves of `dy` a frame.
    void Drag(float dy, int steps, bool release = true) {
        // Screen y grows upwards, so a positive step pushes the list up and scrolls towards its
        // end.
        Vec2 p = ui.ScreenOf({0, 0});
        ASSERT_TRUE(events().PointerDown(1, p));
        // These first 20 pixels do not scroll anything: five steps of 30 afterwards give exactly
        // 150.
        p.y += 20;  // past the drag threshold: the drag starts here
        events().PointerMove(1, p);
        for (int i = 0; i < steps; ++i) {
            p.y += dy;
            events().PointerMove(1, p);
            // A tick after each move gives the view time steps from which to work out a speed.
            Frame();
        }
        if (release) events().PointerUp(1, p);
    }

    UiScene ui;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollFixture, NormalisedPositionRunsFromTopOneToBottomZero) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);
    int changes = 0;
    scroll->onValueChanged.AddListener([&](Vec2) { ++changes; });
    struct Case {
        float value, y;
    };
    // The value is 1 - y / 600, so 0.25 means y = 450. Each entry differs from the position before
    // it, starting at the top, which is why four changes are expected.
    for (Case c : {Case{0, 600}, Case{0.5f, 300}, Case{0.25f, 450}, Case{1, 0}}) {
        scroll->setVerticalNormalizedPosition(c.value);
        EXPECT_NEAR(Y(), c.y, 1e-3f) << c.value;
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.value, 1e-5f);
    }
    EXPECT_EQ(changes, 4);
    scroll->setVerticalNormalizedPosition(1);  // already there: no change reported
    EXPECT_EQ(changes, 4);
}

TEST_F(ScrollFixture, DraggingMovesTheContentWithTheFinger) {
    scroll->inertia = false;
    Drag(30, 5);
    EXPECT_NEAR(Y(), 150, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 150.0f / 600, 1e-5f);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(Y(), 150, 1e-3f);  // no inertia: stays where it was left
}

TEST_F(ScrollFixture, ClampedContentStopsAtItsEnds) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The finger travels 200 down, which would put y at -200; clamping holds it at 0.
    Drag(-40, 5);  // pulling the top of the list down
    EXPECT_NEAR(Y(), 0, 1e-3f);
    scroll->setVerticalNormalizedPosition(0);
    Drag(100, 5);  // pushing past the bottom
    EXPECT_NEAR(Y(), 600, 1e-3f);
}

TEST_F(ScrollFixture, ElasticContentStretchesPastItsEndsAndSpringsBack) {
    // The finger stays down, because a release would let the content spring back before it is
    // measured.
    Drag(-40, 5, false);
    float stretched = Y();
    EXPECT_LT(stretched, -20);    // follows the finger...
    EXPECT_GT(stretched, -200);   // ...but less and less
    // The release point is where the finger already is: 20 up for the threshold, then 200 down.
    events().PointerUp(1, ui.ScreenOf({0, -180}));
    // One second of frames for the spring to come to rest.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(Y(), 0, 0.5f);
}

TEST_F(ScrollFixture, InertiaKeepsAFlickGoingAndSlowsItDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // 25 pixels a frame is a finger speed of 1500 a second; the test asks only for a clear part of
    // that.
    Drag(25, 4);
    float released = Y();
    float speed = scroll->velocity.y;
    EXPECT_GT(speed, 100);
    Frame();
    EXPECT_GT(Y(), released);
    EXPECT_LT(scroll->velocity.y, speed);
    for (int i = 0; i < 600; ++i) Frame();
    // An exact comparison: the speed has to be cut to zero at some point rather than shrink for
    // ever.
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_GE(Y(), released);
    EXPECT_LE(Y(), 600 + 1e-3f);
}

TEST_F(ScrollFixture, ScrollingOffLeavesThePressToTheGame) {
    scroll->vertical = false;
    // The return value says whether the UI took the press. A view that may not scroll must let it
    // pass.
    EXPECT_FALSE(events().PointerDown(1, ui.ScreenOf({0, 0})));
    scroll->vertical = true;
    EXPECT_TRUE(events().PointerDown(1, ui.ScreenOf({0, 0})));
    events().PointerUp(1, ui.ScreenOf({0, 0}));
}

TEST_F(ScrollFixture, DraggingFromAButtonScrollsInsteadOfClicking) {
    auto* item = ui.MakeWidget<Image>("Item", content, {}, {300, 80});
    item->rectTransform()->setAnchors({0.5f, 1}, {0.5f, 1});
    // The item is 80 high and its centre is 50 below the content's top, so it starts out fully
    // inside the viewport.
    item->rectTransform()->setAnchoredPosition({0, -50});
    int clicks = 0;
    auto* button = item->gameObject()->AddComponent<Button>();
    button->AddListener([&] { ++clicks; });
    Frame();
    Vec2 at = ui.ScreenOf({0, 150});  // the item's centre: the viewport's top is 200
    ASSERT_TRUE(events().PointerDown(1, at));
    EXPECT_TRUE(button->pressed());
    events().PointerMove(1, at + Vec2{0, 30});
    // Passing the drag threshold takes the press away from the button and hands it to the list, so
    // the release later on cannot count as a click.
    EXPECT_FALSE(button->pressed());
    events().PointerMove(1, at + Vec2{0, 60});
    events().PointerUp(1, at);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(Y(), 0);

    // Ends the glide left by the drag; otherwise the item could move away from the point measured
    // next.
    scroll->StopMovement();
    Frame();
    Vec2 now = *events().ScreenPointOf(*item->rectTransform());
    events().PointerDown(1, now);  // a plain tap still clicks
    events().PointerUp(1, now);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
