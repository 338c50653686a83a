/*
 * Checks how a screen point finds the widget under it and how a press turns into a click.
 * HitFixture sets up a scene with one canvas; its tests mostly give points in canvas units from
 * the centre, which ScreenOf converts for the EventSystem. ButtonFixture adds a labelled button
 * and counts clicks. A click is a PointerDown and then a PointerUp over the button, sent here
 * under one pointer id, and the tests vary what happens in between, such as leaving, disabling or
 * destroying the button.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;

namespace {

class HitFixture : public ::testing::Test {
protected:
    void SetUp() override { canvas = ui.MakeCanvas(); }
    Image* Img(const char* name, Transform* parent, Vec2 centre, Vec2 size) {
        return ui.MakeWidget<Image>(name, parent, centre, size);
    }
    GameObject* Top(Vec2 canvasPoint) { return events().TopmostAt(ui.ScreenOf(canvasPoint)); }
    EventSystem& events() { return ui.ui->events(); }

    UiScene ui;
    Canvas* canvas = nullptr;
};

TEST_F(HitFixture, LaterSiblingsAndChildrenAreHitFirst) {
    Image* back = Img("Back", canvas->transform(), {0, 0}, {200, 200});
    Image* inner = Img("Inner", back->transform(), {-50, -50}, {50, 50});
    Image* front = Img("Front", canvas->transform(), {50, 50}, {100, 100});

    // Back covers -100..100 on both axes, Inner -75..-25 and Front 0..100. The point (50, 50) lies
    // on Back and Front, and the later sibling wins; (-90, 90) lies on Back alone.
    EXPECT_EQ(Top({50, 50}), front->gameObject());
    EXPECT_EQ(Top({-50, -50}), inner->gameObject());
    EXPECT_EQ(Top({-90, 90}), back->gameObject());
    EXPECT_EQ(Top({300, 0}), nullptr);
    auto all = events().RaycastAll(ui.ScreenOf({60, 60}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].graphic, front);
    EXPECT_EQ(all[1].graphic, back);

    // Three ways to drop out of hit testing follow: the raycastTarget flag, a disabled component
    // and an inactive object. Each time the hit falls through to Back.
    front->raycastTarget = false;
    EXPECT_EQ(Top({50, 50}), back->gameObject());
    inner->setEnabled(false);
    EXPECT_EQ(Top({-50, -50}), back->gameObject());
    inner->setEnabled(true);
    inner->gameObject()->SetActive(false);
    EXPECT_EQ(Top({-50, -50}), back->gameObject());
    back->gameObject()->SetActive(false);
    EXPECT_EQ(Top({-90, 90}), nullptr);

    // A canvas inside the canvas is part of it; switched off, it hides its widgets.
    RectTransform* popup = ui.MakeRect("Popup", canvas->transform(), {}, {100, 100});
    auto* nested = popup->gameObject()->AddComponent<Canvas>();
    Image* inPopup = Img("InPopup", popup, {}, {100, 100});
    EXPECT_EQ(Top({0, 0}), inPopup->gameObject());
    // Back is inactive and Front takes no hits by now, so nothing lies behind the popup and the
    // result is null.
    nested->setEnabled(false);
    EXPECT_EQ(Top({0, 0}), nullptr);
}

TEST_F(HitFixture, HigherSortingOrderWinsAndOverlaysCoverWorldCanvases) {
    Canvas* low = canvas;
    Canvas* high = ui.MakeCanvas("High", RenderMode::ScreenSpaceOverlay, 5);
    Image* a = Img("A", high->transform(), {}, {100, 100});
    Image* b = Img("B", low->transform(), {}, {100, 100});  // created later, lower order
    EXPECT_EQ(Top({0, 0}), a->gameObject());
    // The new order counts on the next lookup, with no frame ticked in between.
    low->sortingOrder = 10;
    EXPECT_EQ(Top({0, 0}), b->gameObject());

    // A world canvas right under the pointer still loses to every overlay.
    Canvas* world = ui.MakeCanvas("World", RenderMode::WorldSpace, 100);
    world->rectTransform()->setSizeDelta({10, 10});
    world->transform()->setPosition({0, 0, 5});
    Img("W", world->transform(), {}, {10, 10});
    // This ray ignores the pointer and runs along +z from the origin, so it meets the canvas at z
    // = 5 and W is the third result below.
    events().screenToRay = [](Vec2) { return PointerRay{{0, 0, 0}, {0, 0, 1}}; };
    EXPECT_EQ(Top({0, 0}), b->gameObject());
    EXPECT_EQ(events().RaycastAll(ui.ScreenOf({0, 0})).size(), 3u);
}

// A camera at the origin looking down +z with parallel rays: one world unit is 100 pixels.
PointerRay ParallelRay(Vec2 screen) {
    return {{(screen.x - Screen::width * 0.5f) / 100, (screen.y - Screen::height * 0.5f) / 100, 0}, {0, 0, 1}};
}

TEST_F(HitFixture, WorldCanvasesAreHitThroughTheCameraRayNearestFirst) {
    Canvas* far = ui.MakeCanvas("Far", RenderMode::WorldSpace);
    far->rectTransform()->setSizeDelta({4, 4});
    far->transform()->setPosition({0, 0, 10});
    Image* farImage = Img("FarImage", far->transform(), {}, {4, 4});

    EXPECT_EQ(Top({0, 0}), nullptr);  // no camera ray yet
    events().screenToRay = ParallelRay;
    EXPECT_EQ(Top({0, 0}), farImage->gameObject());
    EXPECT_EQ(Top({150, 0}), farImage->gameObject());   // 1.5 units right: inside
    EXPECT_EQ(Top({250, 0}), nullptr);                   // 2.5 units: past the edge
    auto hit = events().RaycastAll(ui.ScreenOf({0, 0})).at(0);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);

    Canvas* near = ui.MakeCanvas("Near", RenderMode::WorldSpace);
    // Half of this canvas is 0.5 units, or 50 pixels. At (0, 0) both canvases are hit and the one
    // at z = 5 is nearer; 80 pixels is 0.8 units, past its edge but within Far's 2 units.
    near->rectTransform()->setSizeDelta({1, 1});
    near->transform()->setPosition({0, 0, 5});
    Image* nearImage = Img("NearImage", near->transform(), {}, {1, 1});
    EXPECT_EQ(Top({0, 0}), nearImage->gameObject());
    EXPECT_EQ(Top({80, 0}), farImage->gameObject());

    // A tilted canvas: the point on its plane, not its projection.
    far->transform()->setLocalEulerAngles({30, 0, 0});
    auto local = events().ScreenToLocal(*farImage->rectTransform(), ui.ScreenOf({0, 100}));
    ASSERT_TRUE(local.has_value());
    // The ray passes 1 unit above the centre. On a plane tilted by 30 degrees that height is
    // reached at local y = 1 / cos(30) = 1.155; a plain projection would give 1.
    EXPECT_NEAR(local->y, 1 / std::cos(30 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(local->x, 0, 1e-4f);
}

TEST_F(HitFixture, MasksClipHits) {
    RectTransform* view = ui.MakeRect("View", canvas->transform(), {}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    // The content reaches 150 units from the centre and the mask 50, so (40, 40) is within both
    // and (80, 80) within the content alone.
    Image* inside = Img("Content", view, {0, 0}, {300, 300});
    EXPECT_EQ(Top({40, 40}), inside->gameObject());
    EXPECT_EQ(Top({80, 80}), nullptr);  // on the image but outside the mask
}

// Adds a 200 by 100 button, so its edges are 100 units from the centre in x and 50 in y, with a
// smaller label on top. The helpers send pointer 1 unless told otherwise, and Down returns whether
// the UI took the press.
class ButtonFixture : public HitFixture {
protected:
    void SetUp() override {
        HitFixture::SetUp();
        Image* image = Img("Button", canvas->transform(), {}, {200, 100});
        button = image->gameObject()->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        label = Img("Label", image->transform(), {}, {150, 60});  // a child graphic: presses bubble up
        ui.scene.Tick(1.0 / 60);
    }
    bool Down(Vec2 p, int id = 1) { return events().PointerDown(id, ui.ScreenOf(p)); }
    void Move(Vec2 p, int id = 1) { events().PointerMove(id, ui.ScreenOf(p)); }
    void Up(Vec2 p, int id = 1) { events().PointerUp(id, ui.ScreenOf(p)); }

    Button* button = nullptr;
    Image* label = nullptr;
    int clicks = 0;
};

TEST_F(ButtonFixture, ClicksWhenReleasedOverTheButtonThatWasPressed) {
    EXPECT_TRUE(Down({10, 10}));
    EXPECT_TRUE(button->pressed());
    // The press landed on the label and the release lands beside it on the button. It still
    // clicks, because the press belongs to the button and not to the graphic that was hit.
    Up({-90, 40});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());

    EXPECT_TRUE(Down({0, 0}));
    Move({30, 0});  // no drag handler here: moving does not cancel the press
    Up({30, 0});
    EXPECT_EQ(clicks, 2);

    EXPECT_TRUE(Down({0, 0}));
    Up({150, 0});  // released outside
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(button->pressed());

    EXPECT_FALSE(Down({150, 0}));  // missed: not the UI's
    Up({0, 0});
    EXPECT_EQ(clicks, 2);
}

// A finger dragged off the button it pressed lets the button go: back over it, the release is no
// click, and the pointer is no longer the UI's (the game takes it: on the phone, it steers).
TEST_F(ButtonFixture, DraggedOffItsButtonAPressLetsGoWithoutAClick) {
    EXPECT_TRUE(Down({0, 0}));
    EXPECT_TRUE(events().PointerMove(1, ui.ScreenOf({60, 20})));  // still over the button
    EXPECT_TRUE(events().HasPointer(1));
    EXPECT_FALSE(events().PointerMove(1, ui.ScreenOf({160, 20})));  // off it
    EXPECT_FALSE(button->pressed());
    EXPECT_FALSE(events().HasPointer(1));
    Move({0, 0});
    Up({0, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonFixture, PressTintsAndSquashesUntilReleased) {
    auto* image = button->gameObject()->GetComponent<Image>();
    Down({0, 0});
    EXPECT_EQ(image->tint(), button->pressedColor);
    // Six frames are 0.1 s, by which time the squash must have reached pressedScale.
    for (int i = 0; i < 6; ++i) ui.scene.Tick(1.0 / 60);
    EXPECT_NEAR(button->transform()->localScale().x, button->pressedScale, 1e-5f);
    EXPECT_EQ(button->transform()->localScale().z, 1.0f);
    // Squashed, the press still lands near the edge it would have hit at full size.
    Up({95, 45});
    EXPECT_EQ(clicks, 1);
    // No frame is ticked after the release, so scale and tint must be restored within PointerUp
    // itself.
    EXPECT_EQ(button->transform()->localScale(), Vec3(1, 1, 1));
    EXPECT_EQ(image->tint(), button->normalColor);
}

TEST_F(ButtonFixture, NotInteractableLetsPressesThroughAndNeverClicks) {
    button->setInteractable(false);
    EXPECT_EQ(button->gameObject()->GetComponent<Image>()->tint(), button->disabledColor);
    EXPECT_FALSE(Down({0, 0}));
    Up({0, 0});
    button->Press();
    EXPECT_EQ(clicks, 0);

    button->setInteractable(true);
    EXPECT_TRUE(Down({0, 0}));
    // A press that began while the button was on must not click once it has been switched off.
    button->setInteractable(false);  // switched off while held
    Up({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());
}

TEST_F(ButtonFixture, ListenersCanBeRemovedAndOwnedListenersDieWithTheirOwner) {
    int other = 0;
    ListenerId id = button->AddListener([&] { ++other; });
    GameObject* owner = ui.scene.CreateGameObject("Owner");
    int owned = 0;
    // Tied to owner rather than removed by id: once owner is destroyed and a frame has run, this
    // listener no longer fires, without a RemoveListener call.
    button->AddListener(owner, [&] { ++owned; });
    button->Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(owned, 1);
    button->RemoveListener(id);
    ui.scene.Destroy(owner);
    ui.scene.Tick(1.0 / 60);
    button->Press();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(owned, 1);
}

TEST_F(ButtonFixture, DestroyedWhilePressedReleasesQuietly) {
    Down({0, 0});
    // The press outlives its button here. The release must not click and must still free pointer
    // 1.
    ui.scene.Destroy(button->gameObject());
    ui.scene.Tick(1.0 / 60);
    Up({0, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(events().HasPointer(1));
}

TEST_F(ButtonFixture, ScreenPointOfAWidgetIsItsCentre) {
    // The result is optional, and it can be passed straight to PointerDown, since both use screen
    // coordinates.
    auto p = events().ScreenPointOf(*button->gameObject()->GetComponent<RectTransform>());
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, ui.ScreenOf({0, 0}));
    EXPECT_TRUE(events().PointerDown(3, *p));
    events().PointerUp(3, *p);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
