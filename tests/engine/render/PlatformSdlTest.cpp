/*
 * Checks the SDL platform layer from two sides. The static helpers for window size and key
 * translation are called directly, with no window open. The rest runs on a fixture that opens a
 * 100 x 200 offscreen window, pushes hand-made SDL events into SDL's queue and compares what
 * PollEvents turns them into. The queue belongs to the whole process, so the fixture drains it
 * after opening; otherwise the exact event counts would include the window's own start-up events.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/PlatformSdl.hpp"

using namespace engine;

namespace {

using Type = PlatformEvent::Type;

TEST(PlatformSdlSize, DefaultWindowIsHalfTheReferenceScreenShrunkToTheDisplay) {
    // A requested side of 0 means it was not given. The 1080-high display allows 972 (90%), and
    // 972 * 624 / 1344 = 451.3 gives the width 451. The 400-wide one may be filled edge to edge:
    // 400 * 1344 / 624 = 861.5, rounded to 862.
    struct Case {
        int reqW, reqH, dispW, dispH, w, h;
    } cases[] = {
        {0, 0, 2560, 1600, 624, 1344},  // room for half the reference screen
        {0, 0, 1920, 1080, 451, 972},   // shrunk to 90% of the display height, still portrait
        {0, 0, 0, 0, 624, 1344},        // no display known (offscreen)
        {0, 0, 400, 3000, 400, 862},    // a narrow display limits the width instead
        {300, 500, 1920, 1080, 300, 500},
        {312, 0, 1920, 1080, 312, 672},  // one side given: the other keeps the reference shape
    };
    for (const Case& c : cases) {
        auto [w, h] = PlatformSdl::DefaultWindowSize(c.reqW, c.reqH, c.dispW, c.dispH);
        EXPECT_EQ(w, c.w) << c.dispW << "x" << c.dispH;
        EXPECT_EQ(h, c.h) << c.dispW << "x" << c.dispH;
    }
}

TEST(PlatformSdlKeys, TheGameSeesItsKeysAndNothingElse) {
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_ESCAPE), KeyCode::Escape);
    // The Android back button arrives as a key of its own and must act like Escape.
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_AC_BACK), KeyCode::Escape);
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_3), '3');
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_KP_7), '7');
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_SPACE), KeyCode::Space);
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_LEFT), KeyCode::Left);
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_RIGHT), KeyCode::Right);
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_s), 's');
    // 0 is the answer for a key the game has no use for.
    EXPECT_EQ(PlatformSdl::TranslateKey(SDLK_F5), 0);
}

class PlatformSdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions o;
        o.width = 100;
        o.height = 200;
        o.offscreen = true;
        // A skip in SetUp also keeps the test body from running, so no test goes on with a
        // platform that failed to open.
        if (!platform.Open(o)) GTEST_SKIP() << "the offscreen video driver is not available";
        platform.PollEvents(events);  // whatever the window sent on opening
        events.clear();
    }
    void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A
        // failed ASSERT leaves just this helper, and the calling test carries on.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the coordinates must go into the member that matches the type:
        // motion and button events lay them out differently.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        Push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    std::vector<PlatformEvent> Poll() {
        // Emptied first, so that the result holds nothing from an earlier poll.
        events.clear();
        platform.PollEvents(events);
        return events;
    }
    PlatformSdl platform;
    std::vector<PlatformEvent> events;
};

TEST_F(PlatformSdlEvents, TheMouseIsPointerZeroInPixelsFromTheBottomLeft) {
    Mouse(SDL_MOUSEMOTION, 5, 5);  // hovering is not a pointer
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEBUTTONUP, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);
    auto got = Poll();
    // Five events go in and three come out: the hover before the press and the right button give
    // none.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, Type::PointerDown);
    EXPECT_EQ(got[0].pointerId, 0);
    // The centre of the pixel is reported and y is flipped: x = 10 + 0.5, y = 200 - 20 - 0.5 =
    // 179.5.
    EXPECT_FLOAT_EQ(got[0].x, 10.5f);
    EXPECT_FLOAT_EQ(got[0].y, 179.5f);
    EXPECT_EQ(got[1].type, Type::PointerMove);
    EXPECT_FLOAT_EQ(got[1].y, 159.5f);
    EXPECT_EQ(got[2].type, Type::PointerUp);
}

TEST_F(PlatformSdlEvents, EachFingerIsItsOwnPointerFromOne) {
    Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 77, 0.3f, 0.7f);
    Finger(SDL_FINGERUP, 77, 0.3f, 0.7f);
    Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);  // takes the free id 1 again
    Finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f);  // never went down here: ignored
    auto got = Poll();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].pointerId, 1);
    // x = 0.25 * 100 = 25 and y = (1 - 0.75) * 200 = 50, with no half pixel added, unlike the
    // mouse.
    EXPECT_FLOAT_EQ(got[0].x, 25);
    EXPECT_FLOAT_EQ(got[0].y, 50);
    // Finger 77 still holds id 1 here, so finger 42 gets the next one.
    EXPECT_EQ(got[1].pointerId, 2);
    EXPECT_EQ(got[2].type, Type::PointerMove);
    EXPECT_EQ(got[2].pointerId, 1);
    EXPECT_EQ(got[3].type, Type::PointerUp);
    EXPECT_EQ(got[3].pointerId, 1);
    EXPECT_EQ(got[4].type, Type::PointerDown);
    EXPECT_EQ(got[4].pointerId, 1);
}

TEST_F(PlatformSdlEvents, KeysAndClosingTheWindow) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    key.key.repeat = 1;  // auto-repeat: the game sees one press
    Push(key);
    key.type = SDL_KEYUP;
    key.key.repeat = 0;
    Push(key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    auto got = Poll();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, Type::KeyDown);
    EXPECT_EQ(got[0].key, KeyCode::Escape);
    EXPECT_EQ(got[1].type, Type::KeyUp);
    EXPECT_EQ(got[2].type, Type::Quit);
}

TEST_F(PlatformSdlEvents, TheWindowLosingFocusOrMinimisedIsFocusLost) {
    const struct {
        Uint8 window;
        Type expected;
    } cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, Type::FocusLost},
                 {SDL_WINDOWEVENT_MINIMIZED, Type::FocusLost},
                 {SDL_WINDOWEVENT_FOCUS_GAINED, Type::FocusGained}};
    // Each case is polled on its own, so one event in must give exactly one out.
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = c.window;
        Push(e);
        auto got = Poll();
        ASSERT_EQ(got.size(), 1u) << int(c.window);
        EXPECT_EQ(got[0].type, c.expected) << int(c.window);
    }
    SDL_Event moved{};
    moved.type = SDL_WINDOWEVENT;
    moved.window.event = SDL_WINDOWEVENT_MOVED;  // no news for the game
    Push(moved);
    EXPECT_TRUE(Poll().empty());
}

TEST_F(PlatformSdlEvents, ItHasAGlContextAndAClock) {
    EXPECT_TRUE(platform.hasGraphics());
    EXPECT_EQ(platform.width(), 100);
    EXPECT_EQ(platform.height(), 200);
    // Declarators are evaluated left to right, so a is read first. Equal readings pass, as the
    // clock may not tick between two calls.
    double a = platform.Now(), b = platform.Now();
    EXPECT_GE(b, a);
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(platform.ReadPixels(rgba));
    EXPECT_EQ(rgba.size(), 100u * 200u * 4u);
    // After closing, ReadPixels has to report failure even though rgba still holds the earlier
    // picture.
    platform.Close();
    EXPECT_FALSE(platform.hasGraphics());
    EXPECT_FALSE(platform.ReadPixels(rgba));
}

}  // namespace
