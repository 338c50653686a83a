// The bonus offer and the president on the real content: a finger on the offer with rewarded ads
// puts the drawn app on the phone for the run, and on the tenth map the president's nuke is the
// way through the row of walls that closes the road.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/apps/BonusApp.hpp"
#include "game/apps/BtCallPresident.hpp"
#include "game/core/Map.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

class ScreensSceneTest : public testing_support::BootedGame {
protected:
    void SetUp() override {
        tracePath = std::filesystem::path(::testing::TempDir()) / ("screens-" + std::to_string(::getpid()) + ".jsonl");
    }
    void TearDown() override {
        BootedGame::TearDown();
        std::filesystem::remove(tracePath);
    }
    std::vector<nlohmann::json> Events(const std::string& kind) {
        std::vector<nlohmann::json> out;
        std::ifstream in(tracePath);
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == kind) out.push_back(j);
        }
        return out;
    }
    // A finger down and up on the middle of a widget, where the screen shows it.
    void Tap(engine::Transform* widget) {
        auto* ui = app->scene().GetSystem<engine::UiSystem>();
        ASSERT_TRUE(ui);
        auto point = ui->events().ScreenPointOf(*static_cast<engine::RectTransform*>(widget));
        ASSERT_TRUE(point);
        const engine::Vec2 at = *point;
        using T = engine::PlatformEvent::Type;
        engine::Input::current()->Push({T::PointerDown, 1, at.x, at.y, 0});
        Frames(1);
        engine::Input::current()->Push({T::PointerUp, 1, at.x, at.y, 0});
        Frames(1);
    }
    void BuildLevel(int level) {
        engine::KeyValueStore::Default().SetInt("LEVEL1", level);
        app->scene().FindComponent<ResourcesManager>()->setMapLast(nullptr);
        game->setState(Game::States::None);  // rebuilt for the stored level on the way home
        game->setState(Game::States::Home);
        Frames(1);
    }
    // From just past the last obstacle before the president's gate, straight down the middle.
    void RunThroughThePresidentsGate() {
        BuildLevel(26);
        ASSERT_EQ(game->map()->gameObject()->name, "Map25");
        Menus::Of(*game)->menuHome->bPlay->Press();
        Frames(1);
        player->character->transform()->setPosition({0, 0, 450});
        while (player->character->transform()->position().z < 480) Frames(1);
    }
    BtApp* App(const std::string& name) {
        for (engine::Transform* t : player->appPos->children())
            if (t->gameObject()->name == name) return t->gameObject()->GetComponent<BtApp>();
        return nullptr;
    }
};

TEST_F(ScreensSceneTest, AFingerOnTheOfferWithARewardedAdPutsTheAppOnThePhoneForTheRun) {
    Boot("reward");
    Seconds(1.5);  // the first roll has settled
    engine::Transform* offerButton = Menus::Of(*game)->menuHome->transform()->Find("BonusApp/bBonus");
    ASSERT_TRUE(offerButton);
    auto* offer = offerButton->parent()->gameObject()->GetComponent<BonusApp>();
    ASSERT_TRUE(offer && offer->offered());
    const std::string drawn = offer->offered()->root()->name;
    Tap(offerButton);
    BtApp* granted = App(drawn);
    ASSERT_TRUE(granted) << drawn;
    EXPECT_EQ(granted->hp, 3);
    auto added = Events("app");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]["by"], "bonus");
    EXPECT_EQ(added[0]["name"], drawn);

    Menus::Of(*game)->menuHome->bPlay->Press();
    Seconds(0.5);
    ASSERT_EQ(game->state(), Game::States::Playing);
    EXPECT_FALSE(offerButton->gameObject()->activeInHierarchy());  // the offer is a home-screen thing
    ASSERT_EQ(App(drawn), granted);
    granted->bAction->Press();
    EXPECT_FALSE(granted->bAction->interactable());  // it fired and cools down
}

TEST_F(ScreensSceneTest, OnTheTenthMapThePresidentsNukeClearsTheRowThatClosesTheRoad) {
    Boot();
    RunThroughThePresidentsGate();
    BtApp* president = App("BtCallPresident");
    ASSERT_TRUE(president);
    while (player->character->transform()->position().z < 542) Frames(1);  // the row some 38 ahead
    president->bAction->Press();
    while (game->state() == Game::States::Playing && player->character->transform()->position().z < 600) Frames(1);
    EXPECT_EQ(game->state(), Game::States::Playing);
    std::vector<std::string> destroyed;
    for (auto& e : Events("obstacle"))
        if (e.value("op", "") == "destroyed") destroyed.push_back(e["name"].get<std::string>() + " " + e["by"].get<std::string>());
    EXPECT_EQ(destroyed, (std::vector<std::string>{"NukeRowL nuke", "NukeRowR nuke"}));
}

TEST_F(ScreensSceneTest, OnTheTenthMapTheRowStopsARunnerWhoDoesNotCall) {
    Boot();
    RunThroughThePresidentsGate();
    ASSERT_TRUE(App("BtCallPresident"));
    while (game->state() == Game::States::Playing && player->character->transform()->position().z < 600) Frames(1);
    Seconds(1);
    EXPECT_EQ(game->state(), Game::States::Lose);
    EXPECT_LT(player->character->transform()->position().z, 581.0f);
}

}  // namespace
