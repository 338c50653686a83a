// Steering by drag on the booted main scene: the runner follows the finger's place, not its motion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/runner/Cam.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/runner/SteerFrame.hpp"
#include "game/scene/GameApp.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

using T = engine::PlatformEvent::Type;

// Plays drags into the running game and compares where the runner ends up sideways. SetUp presses
// Play and lets 0.3 s pass, so each test starts with a run under way. Two tests send pointer
// events through Drag and judge the x it returns; the third leaves the pointer out, sets the
// runner's destination itself and checks SteerFrame's mapping in both directions.
class SteeringTest : public testing_support::BootedGame {
protected:
    void SetUp() override {
        Boot();
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        ASSERT_EQ(game->state(), Game::States::Playing);
        Seconds(0.3);
    }
    void Pointer(T type, float x, float y) {
        // A frame runs after each event, so moves are handled one per frame and not as a batch.
        engine::Input::current()->Push({type, 1, x, y, 0});
        Frames(1);
    }
    // A drag begun at the screen's centre, low down where no app sits, along `xs` a frame apiece.
    float Drag(const std::vector<float>& xs) {
        const float cx = 312, y = 200;
        Pointer(T::PointerDown, cx, y);
        for (float dy : {10.0f, 20.0f}) Pointer(T::PointerMove, cx, y + dy);  // the drag begins
        for (float x : xs) Pointer(T::PointerMove, cx + x, y + 20);
        Seconds(1);
        // Read after a second's hold and before the finger lifts, so this is where the held finger
        // put the runner. The release reuses the last of xs, which therefore must not be empty.
        float at = player->character->transform()->position().x;
        Pointer(T::PointerUp, cx + xs.back(), y + 20);
        return at;
    }
    static std::vector<float> DodgeThen(std::vector<float> after) {
        std::vector<float> xs{10, 20};
        xs.insert(xs.end(), after.begin(), after.end());
        return xs;
    }
};

TEST_F(SteeringTest, ARestingFingerAndATremblingOneEndAtTheSamePlace) {
    std::vector<float> rest(40, 20.0f), tremble;
    // 17 and 23 average the resting 20, but the last move, at i = 39, is 23: the finger is then
    // held 3 px off the resting place while the runner settles.
    for (int i = 0; i < 40; ++i) tremble.push_back(i % 2 ? 23.0f : 17.0f);
    float rested = Drag(DodgeThen(rest));
    Seconds(0.5);
    float trembled = Drag(DodgeThen(tremble));
    EXPECT_GT(rested, 0.1f);  // the 20 px drag does move it
    EXPECT_NEAR(trembled, rested, 0.1f);
}

TEST_F(SteeringTest, AFingerBackAtTheCentreBringsThePhoneBackToTheCentre) {
    std::vector<float> back;
    for (float x = 100; x >= 0; x -= 10) back.push_back(x);
    back.insert(back.end(), 20, 0.0f);
    EXPECT_NEAR(Drag(DodgeThen(back)), 0, 0.1f);
}

TEST_F(SteeringTest, TheFrameMapsGroundToScreenAndBackWhereverTheRigStands) {
    Cam* cam = player->cam();
    ASSERT_TRUE(cam);
    for (float runnerX : {0.0f, 1.2f, -2.0f}) {
        player->character->destination = {runnerX, 0, 0};
        Seconds(0.6);
        engine::Vec3 at = player->character->transform()->position();
        for (float groundX : {-1.5f, 0.0f, 0.8f}) {
            // ScreenX gets a point at x 0 and GroundX one at the runner's x, so with the runner
            // off centre the round trip holds only if that difference does not shift the result.
            float sx = SteerFrame::ScreenX(*cam, groundX, {0, 0, at.z});
            EXPECT_NEAR(SteerFrame::GroundX(*cam, sx, {at.x, 0, at.z}), groundX, 0.02f) << runnerX << " " << groundX;
        }
        // The screen's edges reach past the road's edges (3 units out), on both sides.
        EXPECT_GT(SteerFrame::GroundX(*cam, engine::Screen::width - 1.0f, {at.x, 0, at.z}), 3.2f);
        EXPECT_LT(SteerFrame::GroundX(*cam, 1.0f, {at.x, 0, at.z}), -3.2f);
    }
}

}  // namespace
