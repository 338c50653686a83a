// What a player meets of the phone's apps on the real game: every app says what it does when it is
// first met, one caption at a time, gone after the app's first use; every app answers a tap over a
// thumb's width at phone size, with no two areas overlapping and a tap between two apps going to
// the nearer; a ringing call leaves the apps usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/ui/Strings.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/apps/AppCaption.hpp"
#include "game/apps/AppRegistry.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/GameContext.hpp"
#include "game/helpers/CallMarker.hpp"
#include "game/helpers/IncomingCall.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class AppMeetingTest : public testing_support::BootedGame {
protected:
    void Play() {
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(2);
        ASSERT_EQ(game->state(), Game::States::Playing);
    }
    BtApp* Add(const char* name) {
        engine::GameObject* go = AppTray::Of(player->context()).Add(
            *engine::Resources::Load<engine::Template>(std::string("Apps/") + name), "option");
        return go ? go->GetComponent<BtApp>() : nullptr;
    }
    AppCaption* Board() { return app->scene().FindComponent<AppCaption>(); }
    // The app whose button answers a tap at `screen`, or null.
    BtApp* AppAt(engine::Vec2 screen) {
        auto* ui = app->scene().GetSystem<engine::UiSystem>();
        engine::GameObject* top = ui->events().TopmostAt(screen);
        return top ? top->GetComponentInParent<BtApp>() : nullptr;
    }
};

TEST_F(AppMeetingTest, EveryAppSaysWhatItDoes) {
    Boot();
    for (const AppEntry& entry : Apps()) {
        auto tpl = engine::Resources::Load<engine::Template>(std::string("Apps/") + std::string(entry.name));
        ASSERT_TRUE(tpl) << entry.name;
        const BtApp* app = tpl->root()->GetComponent<BtApp>();
        ASSERT_TRUE(app) << entry.name;
        const std::string& caption = engine::Strings::Get(app->caption);
        EXPECT_GE(caption.size(), 8u) << entry.name << ": a caption that says what it does";
        EXPECT_LE(caption.size(), 30u) << entry.name << ": short enough to read on the run";
    }
}

TEST_F(AppMeetingTest, TheCaptionShowsAtTheFirstMeetingOneAtATimeUntilTheAppIsUsed) {
    Boot();
    Play();
    BtApp* jump = Add("BtJump");
    Frames(2);
    ASSERT_TRUE(jump);
    EXPECT_EQ(Board()->shown(), engine::Strings::Get(jump->caption));
    EXPECT_TRUE(jump->finger->activeSelf());

    BtApp* wifi = Add("BtWifi");
    Frames(2);
    EXPECT_EQ(Board()->shown(), engine::Strings::Get(wifi->caption)) << "the newest app's caption, never two over each other";

    wifi->bAction->Press();
    Frames(1);
    EXPECT_EQ(Board()->shown(), engine::Strings::Get(jump->caption)) << "the wifi learnt: the jump's caption is back";
    EXPECT_FALSE(wifi->finger->activeSelf());

    jump->bAction->Press();
    Frames(1);
    EXPECT_EQ(Board()->shown(), "");
    EXPECT_FALSE(jump->finger->activeSelf()) << "the hint goes once the app is used";
}

// At a phone's size and at a dense phone's: every app's area at least 48 px a side (in proportion
// to 390x844), none overlapping, each tap between two going to the nearer.
TEST_F(AppMeetingTest, EveryAppAnswersOverAThumbsWidthAndTheNearerAppTakesTheTap) {
    for (auto [w, h] : {std::array<int, 2>{390, 844}, std::array<int, 2>{1080, 2340}}) {
        for (int apps = 1; apps <= 3; ++apps) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(apps) + " apps");
            screenWidth = w, screenHeight = h;
            Boot();
            Play();
            std::vector<BtApp*> row;
            for (const char* name : {"BtJump", "BtFire", "BtSnap"})
                if (static_cast<int>(row.size()) < apps) row.push_back(Add(name));
            Seconds(1.5);  // popped in, the run's framing reached
            const float thumb = 48.0f * static_cast<float>(h) / 844.0f;
            std::vector<std::array<float, 4>> rects;
            for (BtApp* a : row) {
                auto r = a->HitRect();
                ASSERT_TRUE(r);
                EXPECT_GE((*r)[2], thumb) << a->gameObject()->name;
                EXPECT_GE((*r)[3], thumb) << a->gameObject()->name;
                rects.push_back(*r);
            }
            std::sort(rects.begin(), rects.end());
            for (size_t i = 1; i < rects.size(); ++i)
                EXPECT_LE(rects[i - 1][0] + rects[i - 1][2], rects[i][0] + 0.5f) << "areas overlap";
            // Taps across the row: each goes to the app whose area it is in, the nearer one.
            for (BtApp* a : row) {
                auto r = *a->HitRect();
                float y = r[1] + r[3] * 0.5f;
                for (float fx : {0.05f, 0.5f, 0.95f}) EXPECT_EQ(AppAt({r[0] + r[2] * fx, y}), a) << fx;
                EXPECT_EQ(AppAt({r[0] + r[2] * 0.5f, r[1] + 2}), a) << "the bottom edge";
                EXPECT_EQ(AppAt({r[0] + r[2] * 0.5f, r[1] + r[3] - 2}), a) << "the top edge";
            }
            TearDown();
        }
    }
}

TEST_F(AppMeetingTest, ARingingCallLeavesTheAppsUsable) {
    Boot();
    Play();
    BtApp* jump = Add("BtJump");
    Seconds(0.5);
    auto markerTpl = engine::Resources::Load<engine::Template>("Course/CallMarker");
    auto* marker = app->scene().Instantiate(*markerTpl->root(), nullptr)->GetComponent<CallMarker>();
    marker->helper = engine::AssetRef<engine::Template>(std::string("Helpers/HHunter"));
    ASSERT_TRUE(marker->Ring());
    Frames(2);
    int jumps = 0;
    jump->bAction->AddListener([&] { ++jumps; });
    auto r = *jump->HitRect();
    EXPECT_EQ(AppAt({r[0] + r[2] * 0.5f, r[1] + r[3] * 0.5f}), jump) << "the call's card does not cover the app";
    const float yBefore = player->character->transform()->position().y;
    jump->bAction->Press();
    Frames(10);
    EXPECT_EQ(jumps, 1);
    EXPECT_GT(player->character->transform()->position().y, yBefore + 0.3f) << "the jump went off";
    EXPECT_TRUE(IncomingCall::Showing(GameContext::Of(app->scene()))) << "still ringing: only its own buttons answer it";
}

}  // namespace
