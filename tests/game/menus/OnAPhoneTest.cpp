// The menus and panels as a player meets them on a 390x844 phone (and a dense 1080x2340 one): every
// button of the call card and of the phone's screens a thumb wide, the skins menu's own word and a
// way back, the upgrade saying what it buys with its pulsing badge on the screen, and the win
// menu's distance clear of the one drawn on the road, which counts from zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/render/Camera.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/SkinManager.hpp"
#include "game/course/End.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuLose.hpp"
#include "game/menus/MenuSkins.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/menus/Menus.hpp"
#include "game/services/SettingManager.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

using Rect = std::array<float, 4>;  // x, y, width, height in screen pixels from the bottom left

bool Overlap(const Rect& a, const Rect& b) {
    return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

class OnAPhoneTest : public testing_support::BootedGame {
protected:
    void SetUp() override { screenWidth = 390, screenHeight = 844; }
    Menus& menus() { return *Menus::Of(*game); }
    void Play() {
        menus().menuHome->bPlay->Press();
        Frames(2);
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    // Where a widget is drawn: an overlay's canvas scaled to the screen, a world canvas through
    // the camera.
    Rect ScreenRect(engine::Transform* t) {
        auto* rt = engine::ComponentCast<engine::RectTransform>(t);
        engine::Canvas* canvas = t->gameObject()->GetComponentInParent<engine::Canvas>(true)->rootCanvas();
        engine::Vec3 corners[4];
        rt->GetWorldCorners(corners);
        engine::Mat4 toScreen = canvas->CanvasToDrawSpace() * canvas->transform()->worldToLocalMatrix();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Vec3& c : corners) {
            engine::Vec3 p = canvas->isOverlay() ? toScreen.MultiplyPoint3x4(c) : engine::Camera::main(app->scene())->WorldToScreenPoint(c);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    engine::Button* ButtonAt(engine::Vec2 screen) {
        engine::GameObject* top = app->scene().GetSystem<engine::UiSystem>()->events().TopmostAt(screen);
        return top ? top->GetComponentInParent<engine::Button>() : nullptr;
    }
    // At least 44 px a side, and a tap anywhere in it (its corners, its centre) lands on it.
    void ExpectAThumbWide(engine::Button* b) {
        const std::string name = b->transform()->Path();
        Rect r = ScreenRect(b->transform());
        EXPECT_GE(r[2], 44.0f) << name;
        EXPECT_GE(r[3], 44.0f) << name;
        for (auto [fx, fy] : {std::array<float, 2>{0.5f, 0.5f}, {0.08f, 0.08f}, {0.92f, 0.08f}, {0.08f, 0.92f}, {0.92f, 0.92f}})
            EXPECT_EQ(ButtonAt({r[0] + r[2] * fx, r[1] + r[3] * fy}), b) << name << " at " << fx << "," << fy;
    }
    // What a finger hits, not what is drawn: the runs of screen points that land on the button
    // across its centre, each way, at least 44 px (a button may take taps around its picture).
    void ExpectAThumbToHit(engine::Button* b) {
        const std::string name = b->transform()->Path();
        Rect r = ScreenRect(b->transform());
        const engine::Vec2 c{r[0] + r[2] / 2, r[1] + r[3] / 2};
        ASSERT_EQ(ButtonAt(c), b) << name << " at its centre";
        auto run = [&](engine::Vec2 step) {
            float n = 1;
            for (int side : {-1, 1})
                for (engine::Vec2 p = c + step * float(side); ButtonAt(p) == b; p = p + step * float(side)) n += 1;
            return n;
        };
        EXPECT_GE(run({1, 0}), 44.0f) << name << " across";
        EXPECT_GE(run({0, 1}), 44.0f) << name << " up and down";
    }
    std::vector<engine::Button*> ButtonsOf(engine::GameObject* panel) {
        return panel->GetComponentsInChildren<engine::Button>(false);
    }
};

TEST_F(OnAPhoneTest, EveryButtonOfTheCallCardAndThePhonesScreensIsAThumbWide) {
    Boot();
    Play();
    Seconds(1.5);  // the run's framing reached
    auto markerTpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    auto* marker = app->scene().Instantiate(*markerTpl->root(), nullptr)->GetComponent<CallMarker>();
    marker->helper = engine::AssetRef<engine::Template>(std::string("Helpers/HThief"));
    ASSERT_TRUE(marker->Ring());
    Frames(2);
    IncomingCall* call = IncomingCall::Showing(GameContext::Of(app->scene()));
    ASSERT_TRUE(call);
    {
        SCOPED_TRACE("the thief's call card");
        for (engine::Button* b : {call->bAccept.get(), call->bDecline.get()}) ExpectAThumbWide(b);
    }
    call->bDecline->Press();
    Frames(2);
    for (engine::GameObject* screen : {player->screenSettings.get(), player->screenWhatsPhone.get()}) {
        SCOPED_TRACE(screen->name);
        screen->SetActive(true);
        Frames(2);
        std::vector<engine::Button*> buttons = ButtonsOf(screen);
        ASSERT_FALSE(buttons.empty());
        for (engine::Button* b : buttons) ExpectAThumbWide(b);
        screen->SetActive(false);
    }
}

// The menus' buttons as the player meets them, each a thumb wide: home, the run (its home and skip
// buttons are reached for mid-run), lost, won, the road, the skins and the settings.
TEST_F(OnAPhoneTest, EveryButtonOfTheMenusIsAThumbWide) {
    Boot();
    Frames(2);
    auto expectPanel = [&](engine::GameObject* panel) {
        SCOPED_TRACE(panel->name);
        std::vector<engine::Button*> buttons = ButtonsOf(panel);
        ASSERT_FALSE(buttons.empty());
        for (engine::Button* b : buttons) ExpectAThumbToHit(b);
    };
    expectPanel(menus().menuHome->gameObject());
    menus().menuHome->bSetting->Press();
    Frames(2);
    auto* settings = app->scene().FindComponent<SettingManager>();
    ASSERT_TRUE(settings && settings->visible());
    expectPanel(settings->screen.get());
    settings->Hide();
    menus().menuHome->bSkins->Press();
    Frames(2);
    expectPanel(menus().menuSkins->gameObject());
    menus().menuSkins->bBack->Press();
    Frames(1);
    Play();
    expectPanel(menus().menuGame->gameObject());
    game->Lose();
    Frames(2);
    expectPanel(menus().menuLose->gameObject());
    menus().menuLose->bSkip->Press();  // a win for the reward
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    expectPanel(menus().menuWin->gameObject());
    menus().menuWin->bNext->Press();
    Seconds(3);  // the road's marker and padlock done
    expectPanel(menus().menuWin->unlockTree.get());
}

// As many apps as a run can hold (three bonus apps still running and the four gates of a busy
// level): the row stays centred over the phone, every app on the screen, none over another.
TEST_F(OnAPhoneTest, SevenAppsOnThePhoneAreAllOnTheScreenSideBySide) {
    Boot();
    Play();
    for (const char* name : {"BtJump", "BtSpeed", "BtWifi", "BtFire", "BtPlane", "BtSnap", "BtElec"}) {
        auto app = engine::Resources::Load<engine::Template>(std::string("Apps/") + name);
        ASSERT_TRUE(app) << name;
        AppTray::Of(game->context()).Add(*app, "bonus");
    }
    Seconds(1);  // popped in
    std::vector<Rect> hits;
    for (BtApp* bt : app->scene().FindComponents<BtApp>()) {
        auto r = bt->HitRect();
        ASSERT_TRUE(r) << bt->gameObject()->name;
        hits.push_back({(*r)[0], (*r)[1], (*r)[2], (*r)[3]});
        EXPECT_GE(hits.back()[0], 0.0f) << bt->gameObject()->name;
        EXPECT_LE(hits.back()[0] + hits.back()[2], float(screenWidth)) << bt->gameObject()->name;
    }
    ASSERT_GE(hits.size(), 7u);
    std::sort(hits.begin(), hits.end());
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1][0] + hits[i - 1][2], hits[i][0] + 0.5f) << "app " << i;
}

// On a screen wider than a phone's (a tablet, a desktop window pulled wide or turned landscape)
// the home menu's parts that stand apart on the phone stay apart, and on the screen.
TEST_F(OnAPhoneTest, OnAWideScreenTheHomeMenusPartsStayApartAsOnThePhone) {
    const char* names[] = {"Title", "Hint", "tMapLevel", "BonusApp", "BatteryPanel", "bPlay", "bSkins", "bSetting"};
    const size_t n = std::size(names);
    std::vector<std::vector<bool>> apartOnThePhone;
    for (auto [w, h] : {std::array<int, 2>{390, 844}, std::array<int, 2>{768, 1024}, std::array<int, 2>{1280, 720}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        screenWidth = w, screenHeight = h;
        Boot();
        Frames(2);
        std::vector<Rect> rects;
        for (const char* name : names) {
            engine::Transform* t = menus().menuHome->transform()->Find(name);
            ASSERT_TRUE(t) << name;
            rects.push_back(ScreenRect(t));
            const Rect& r = rects.back();
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= w && r[1] + r[3] <= h) << name << " off the screen";
        }
        const bool phone = apartOnThePhone.empty();
        if (phone) apartOnThePhone.assign(n, std::vector<bool>(n));
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j) {
                if (phone) {
                    apartOnThePhone[i][j] = !Overlap(rects[i], rects[j]);
                } else if (apartOnThePhone[i][j]) {
                    EXPECT_FALSE(Overlap(rects[i], rects[j])) << names[i] << " over " << names[j];
                }
            }
        TearDown();
    }
}

TEST_F(OnAPhoneTest, TheSkinsMenuSaysSelectAndGoesBackHomeWearingTheWornPhone) {
    Boot();
    Frames(2);
    menus().menuHome->bSkins->Press();
    Frames(2);
    MenuSkins* skins = menus().menuSkins.get();
    ASSERT_TRUE(skins->gameObject()->activeSelf());
    auto* label = skins->bSelect->gameObject()->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(label->text, "Select");
    EXPECT_TRUE(label->Fits(label->text));

    ASSERT_TRUE(skins->bBack) << "a way back on screen";
    ExpectAThumbWide(skins->bBack.get());
    skins->bNext->Press();  // another phone on show, not selected
    Frames(1);
    skins->bBack->Press();
    Frames(1);
    EXPECT_FALSE(skins->gameObject()->activeSelf());
    EXPECT_TRUE(menus().menuHome->gameObject()->activeSelf());
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_EQ(app->scene().FindComponent<DataManager>()->GetCurrentSkin(), 0);
    auto& data = game->context().Get<SkinManager>()->skinsData;
    for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].modelRef->activeSelf(), i == 0) << "skin " << i;
}

// The upgrade button pulses for as long as the home menu is up: at its largest its AD badge stays
// on the screen and the line saying what it buys stays clear of it.
TEST_F(OnAPhoneTest, TheUpgradeSaysWhatItBuysAndItsPulsingBadgeStaysOnTheScreen) {
    for (auto [w, h] : {std::array<int, 2>{390, 844}, std::array<int, 2>{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        screenWidth = w, screenHeight = h;
        Boot();
        MenuHome* home = menus().menuHome.get();
        engine::Transform* upgrade = home->bBatteryUp->transform();
        engine::Transform* badge = upgrade->Find("AdMark");
        engine::Transform* explain = home->transform()->Find("BatteryPanel/Explain");
        ASSERT_TRUE(badge);
        ASSERT_TRUE(explain) << "a line under the upgrade says what it buys";
        auto* text = explain->gameObject()->GetComponent<engine::Text>();
        EXPECT_TRUE(explain->gameObject()->activeInHierarchy());
        EXPECT_NE(text->text.find("bonus run"), std::string::npos) << text->text;
        float largest = 0;
        for (int f = 0; f < 40; ++f) {  // over a whole pulse
            Frames(1);
            largest = std::max(largest, upgrade->localScale().x);
            Rect b = ScreenRect(badge);
            EXPECT_GE(b[0], 0.0f) << "frame " << f;
            EXPECT_LE(b[0] + b[2], static_cast<float>(w)) << "frame " << f;
            EXPECT_LE(b[1] + b[3], static_cast<float>(h)) << "frame " << f;
            EXPECT_FALSE(Overlap(ScreenRect(upgrade), ScreenRect(explain))) << "frame " << f;
        }
        EXPECT_GT(largest, 1.3f) << "the pulse was seen at its largest";
        TearDown();
    }
}

// Past the line the distance on the road counts up from zero; once won, the menu's distance is
// drawn clear of it.
TEST_F(OnAPhoneTest, TheRoadsDistanceCountsFromZeroAndTheWinMenuShowsItsOwnClearOfIt) {
    Boot();
    Play();
    End* end = app->scene().FindComponent<End>();
    ASSERT_TRUE(end && end->scoreText && end->scoreLine);
    player->character->transform()->setPosition({0, 0, end->transform()->position().z - 6});
    std::vector<std::string> shown;
    double start = engine::Time::time;
    while (game->state() == Game::States::Playing && engine::Time::time - start < 60) {
        Frames(1);
        if (end->scoreLine->activeInHierarchy() && (shown.empty() || shown.back() != end->scoreText->text))
            shown.push_back(end->scoreText->text);
    }
    ASSERT_EQ(game->state(), Game::States::Win);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "00 m") << "the count starts at the line";
    for (const std::string& s : shown) EXPECT_NE(s.front(), '-') << s;

    Seconds(0.5);
    MenuWin* win = menus().menuWin.get();
    ASSERT_TRUE(win->tScore->gameObject()->activeInHierarchy());
    Rect menu = ScreenRect(win->tScore->transform());
    Rect road = ScreenRect(end->scoreText->transform());
    EXPECT_FALSE(Overlap(menu, road)) << "menu " << menu[0] << "," << menu[1] << " " << menu[2] << "x" << menu[3]
                                      << "; road " << road[0] << "," << road[1] << " " << road[2] << "x" << road[3];
}

}  // namespace
