/*
 * Drives the input system through a real scene, one platform event and one 60 Hz frame at a time,
 * and checks pointers, keys, the pan gesture and button clicks after that frame. Pushed events
 * change the state only when the scene ticks, so the helpers push and tick together. A press on an
 * interactable widget belongs to the UI and may click it, while a free press can grow into a pan
 * once it has travelled past the threshold. The pan's listeners append letters to one log, so a
 * single string shows which callbacks came and in what order.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/ui/UiTestKit.hpp"

using namespace engine;
using uitest::UiScene;
using State = PanGesture::State;

namespace {

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        input = Input::Install(ui.scene);
        Canvas* canvas = ui.MakeCanvas();
        // A 200 x 100 button at the screen's centre (624, 500).
        auto* image = ui.MakeWidget<Image>("Button", canvas->transform(), {}, {200, 100});
        button = image->gameObject()->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        PanGesture& pan = input->pan();
        pan.onBegan.AddListener([this](PanGesture& g) { Log('B', g); });
        pan.onMoved.AddListener([this](PanGesture& g) { Log('M', g); });
        pan.onEnded.AddListener([this](PanGesture& g) { Log('E', g); });
        Frame();
    }
    // deltaSum also takes in the delta seen at the end, so a stretch that is lost or reported
    // twice would show in the sum.
    void Log(char what, PanGesture& g) {
        calls += what;
        deltaSum += g.delta();
    }
    void Frame() { ui.scene.Tick(1.0 / 60); }
    // Because it ticks after its single event, two calls never share a frame. A test that must
    // look between push and tick calls Push itself.
    void Send(PlatformEvent::Type type, int id, Vec2 p) {
        PlatformEvent e;
        e.type = type;
        e.pointerId = id;
        e.x = p.x;
        e.y = p.y;
        input->Push(e);
        Frame();
    }
    void Down(int id, Vec2 p) { Send(PlatformEvent::Type::PointerDown, id, p); }
    void Move(int id, Vec2 p) { Send(PlatformEvent::Type::PointerMove, id, p); }
    void Up(int id, Vec2 p) { Send(PlatformEvent::Type::PointerUp, id, p); }
    void Key(PlatformEvent::Type type, int key) {
        PlatformEvent e;
        e.type = type;
        e.key = key;
        input->Push(e);
        Frame();
    }

    UiScene ui;
    Input* input = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::string calls;
    Vec2 deltaSum;
    const Vec2 onButton{624, 500};
    const Vec2 empty{200, 200};
};

TEST_F(InputFixture, EventsWaitForTheNextFrame) {
    PlatformEvent e;
    e.type = PlatformEvent::Type::PointerDown;
    e.pointerId = 2;
    e.x = 10;
    e.y = 20;
    input->Push(e);
    EXPECT_TRUE(input->pointers().empty());
    Frame();
    ASSERT_EQ(input->pointers().size(), 1u);
    EXPECT_EQ(input->pointers()[0].position, Vec2(10, 20));
    EXPECT_TRUE(input->PointerPressedThisFrame(2));
    // A frame without events: the press flag lasts one frame, though the pointer stays listed
    // until its release.
    Frame();
    EXPECT_FALSE(input->PointerPressedThisFrame(2));
    Up(2, {15, 20});
    EXPECT_TRUE(input->pointers().empty());
    EXPECT_TRUE(input->PointerReleasedThisFrame(2));
}

TEST_F(InputFixture, PanBeginsPastTheThresholdReportsMovesAndEnds) {
    PanGesture& pan = input->pan();
    Down(1, empty);
    EXPECT_EQ(pan.state(), State::Possible);
    EXPECT_EQ(pan.pointerId(), 1);
    Move(1, empty + Vec2{5, 0});  // under the threshold of 12
    EXPECT_EQ(pan.state(), State::Possible);
    EXPECT_EQ(calls, "");
    // 15 is past the threshold of 12. The first delta counts from the press, so it includes the 5
    // moved while the pan was only possible.
    Move(1, empty + Vec2{15, 0});
    EXPECT_EQ(pan.state(), State::Began);
    EXPECT_EQ(pan.delta(), (Vec2{15, 0}));  // the movement so far
    Move(1, empty + Vec2{20, 10});
    EXPECT_EQ(pan.state(), State::Changed);
    EXPECT_EQ(pan.delta(), (Vec2{5, 10}));
    EXPECT_EQ(pan.focus(), empty + Vec2(20, 10));
    Up(1, empty + Vec2{26, 10});  // the last stretch is reported before the end
    EXPECT_EQ(pan.state(), State::Ended);
    EXPECT_EQ(calls, "BMME");
    // 15 + 5 + 6 along x and 0 + 10 + 0 along y: the release brings a last move of (6, 0), and the
    // end itself adds nothing.
    EXPECT_EQ(deltaSum, Vec2(26, 10));
    EXPECT_EQ(pan.distance(), Vec2(26, 10));
    // Ended lasts one frame; the next one frees the gesture for another pointer.
    Frame();
    EXPECT_EQ(pan.state(), State::Possible);
    EXPECT_EQ(pan.pointerId(), -1);
}

TEST_F(InputFixture, ATapIsNoPan) {
    Down(1, empty);
    // (3, 3) is about 4.2 long, under the threshold, so the release finds a pan that never began
    // and sends no end.
    Move(1, empty + Vec2{3, 3});
    Up(1, empty + Vec2{3, 3});
    EXPECT_EQ(calls, "");
    EXPECT_EQ(input->pan().state(), State::Possible);
}

TEST_F(InputFixture, APressOnAnInteractableWidgetBelongsToTheUi) {
    Down(1, onButton);
    EXPECT_TRUE(input->GetPointer(1)->ui);
    EXPECT_TRUE(button->pressed());
    // Longer than the pan threshold, but within the button's half size of 100 x 50.
    Move(1, onButton + Vec2{20, 10});  // trembling on the button: still the UI's
    EXPECT_TRUE(input->GetPointer(1)->ui);
    Up(1, onButton + Vec2{20, 10});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, "");

    Down(1, onButton);
    Move(1, onButton + Vec2{300, 0});  // dragged off it: the button lets go, the finger pans
    EXPECT_FALSE(input->GetPointer(1)->ui);
    EXPECT_FALSE(button->pressed());
    Move(1, onButton);
    Up(1, onButton);  // back over the button: no click
    EXPECT_EQ(calls, "BME");
    EXPECT_EQ(clicks, 1);
    calls.clear();

    button->setInteractable(false);  // a dead button is no widget to take the press
    Down(1, onButton);
    EXPECT_FALSE(input->GetPointer(1)->ui);
    // Still over the button, as 40 is less than its half height of 50, yet the finger pans because
    // the UI did not take the press.
    Move(1, onButton + Vec2{0, 40});
    Up(1, onButton + Vec2{0, 40});
    EXPECT_EQ(calls, "BE");
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputFixture, ASecondFingerTapsTheUiWhileTheFirstSteers) {
    PanGesture& pan = input->pan();
    Down(1, empty);
    Move(1, empty + Vec2{0, 30});
    ASSERT_EQ(pan.state(), State::Began);

    Down(2, onButton);
    Up(2, onButton);
    EXPECT_EQ(clicks, 1);
    Down(3, empty + Vec2{400, 0});  // a third, free finger: the pan already has one
    Move(3, empty + Vec2{500, 0});
    EXPECT_EQ(pan.pointerId(), 1);
    EXPECT_EQ(pan.focus(), empty + Vec2(0, 30));

    Move(1, empty + Vec2{0, 40});
    EXPECT_EQ(pan.state(), State::Changed);
    Up(1, empty + Vec2{0, 40});
    EXPECT_EQ(calls, "BME");
    Move(3, empty + Vec2{600, 0});  // still down, but it did not start on a free pan
    EXPECT_EQ(calls, "BME");
    Up(3, empty + Vec2{600, 0});
    EXPECT_EQ(input->pointers().size(), 0u);
}

TEST_F(InputFixture, KeysArePressedHeldAndReleased) {
    Key(PlatformEvent::Type::KeyDown, KeyCode::Escape);
    EXPECT_TRUE(input->GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input->GetKey(KeyCode::Escape));
    EXPECT_FALSE(input->GetKeyDown(KeyCode::Digit0 + 1));
    Key(PlatformEvent::Type::KeyDown, KeyCode::Escape);  // auto-repeat
    EXPECT_FALSE(input->GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input->GetKey(KeyCode::Escape));
    Key(PlatformEvent::Type::KeyUp, KeyCode::Escape);
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input->GetKey(KeyCode::Escape));
    Frame();
    EXPECT_FALSE(input->GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::current(), input);
}

TEST_F(InputFixture, TheMouseHoversWithoutPressingAndCancelLetsGo) {
    // Pointer 0 is the mouse: moving it without a press updates its position but adds nothing to
    // the pointer list.
    Move(0, {40, 50});
    EXPECT_EQ(input->mousePosition(), Vec2(40, 50));
    EXPECT_TRUE(input->pointers().empty());

    Down(0, onButton);
    Down(1, empty);
    Move(1, empty + Vec2{0, 50});
    // No frame runs before the checks: cancelling acts at once, letting go of the mouse's button
    // and ending the finger's pan. The release sent afterwards finds no press to turn into a
    // click.
    input->CancelAll();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(calls, "BE");
    Up(0, onButton);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
