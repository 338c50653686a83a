// The unlock schedule read from small map templates, and the win menu on the real main scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/Registration.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Button.hpp"
#include "game/scene/GameRegistration.hpp"
#include "game/menus/MenuGame.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/MenuWin.hpp"
#include "game/progress/UnlockIndex.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/menus/Menus.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

class UnlockScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        RegisterGameComponents();
        dir = fs::path(testing::TempDir()) / ("rh-unlock-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Apps");
        fs::create_directories(dir / "Maps");
        engine::Resources::SetRoots({dir});
        // Apps told apart by their button's picture (here its tint); B and B2 look alike.
        for (auto [name, color] : {std::pair{"A", "#FF0000"}, {"B", "#00FF00"}, {"B2", "#00FF00"}, {"C", "#0000FF"}, {"D", "#FFFF00"}})
            Write("Apps/" + std::string(name),
                  std::string(R"({"name": "App", "components": [{"type": "BtApp", "bAction": "@Button"}], "children": [
                   {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "rounded", "color": ")") +
                      color + R"("}, {"type": "Button"}]}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / (path + ".json")) << text; }
    // A map whose "Gates" hand out these apps, plus a child that is not a gate.
    std::shared_ptr<engine::Template> MapWith(int number, std::vector<std::string> apps) {
        std::string gates;
        for (auto& a : apps) gates += R"({"name": "Gate", "components": [{"type": "Gate", "app": "res:Apps/)" + a + R"("}]},)";
        gates += R"({"name": "Decoration"})";
        std::string name = "Map" + std::to_string(number);
        Write("Maps/" + name, R"({"name": ")" + name + R"(", "children": [{"name": "Gates", "children": [)" + gates + "]}]}");
        return engine::Resources::Load<engine::Template>("Maps/" + name);
    }
    fs::path dir;
};

TEST_F(UnlockScheduleTest, FirstNewAppOfEachLaterMapMakesOneEntry) {
    std::vector<std::shared_ptr<engine::Template>> maps = {
        MapWith(0, {"A"}),            // owned from the start
        MapWith(1, {"A"}),            // nothing new
        MapWith(2, {"B", "C"}),       // two new apps: one entry, C is swallowed
        MapWith(3, {"B2", "C"}),      // B2 looks like B, C was seen: nothing
        MapWith(4, {"A", "D"}),       // D is new
    };
    for (auto& m : maps) ASSERT_TRUE(m);
    auto unlocks = UnlockManager::Build(maps);
    ASSERT_EQ(unlocks.size(), 2u);
    EXPECT_EQ(unlocks[0].MapNumber(), 2);
    EXPECT_FLOAT_EQ(unlocks[0].appColor.g, 1);
    EXPECT_EQ(unlocks[1].MapNumber(), 4);
    EXPECT_FLOAT_EQ(unlocks[1].appColor.b, 0);
    EXPECT_TRUE(UnlockManager::Build({MapWith(0, {"A", "B"})}).empty());  // one map: nothing to unlock
}

TEST_F(UnlockScheduleTest, TheIndexHoldsTheScheduleUntilAMapChanges) {
    std::vector<std::shared_ptr<engine::Template>> maps = {MapWith(0, {"A"}), MapWith(1, {"B", "C"}), MapWith(2, {"D"})};
    auto built = UnlockManager::Build(maps);
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(UnlockIndex::CountMaps(), 3);
    auto index = UnlockIndex::Make(3, built);
    auto read = UnlockIndex::Read(index, 3);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, built);  // same maps, same apps, the very same pictures
    EXPECT_FALSE(UnlockIndex::Read(index, 4));  // the catalogue has a map the index does not know
    auto firstTwo = UnlockIndex::Read(index, 2);  // a catalogue of the first two maps
    ASSERT_TRUE(firstTwo);
    EXPECT_EQ(*firstTwo, UnlockManager::Build({maps[0], maps[1]}));
    MapWith(2, {"C"});                           // a map edited since the index was written
    EXPECT_FALSE(UnlockIndex::Read(index, 3));
    EXPECT_FALSE(UnlockIndex::Read(nlohmann::json::parse(R"({"maps": 3})"), 3));  // not an index
}

// The index the build wrote for the game's own maps is the schedule of the whole maps.
TEST(UnlockIndexOfTheGame, EqualsTheScheduleBuiltFromTheWholeMaps) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::Resources::SetRoots({RH_RESOURCES_DIR, RH_GENERATED_DIR});
    auto index = engine::Resources::LoadJson(UnlockIndex::PATH);
    ASSERT_TRUE(index) << "the build writes " << UnlockIndex::PATH << " under " << RH_GENERATED_DIR;
    int count = UnlockIndex::CountMaps();
    std::vector<std::shared_ptr<engine::Template>> maps;
    for (int i = 0; i < count; ++i) maps.push_back(engine::Resources::Load<engine::Template>("Maps/Map" + std::to_string(i)));
    auto read = UnlockIndex::Read(*index, count);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, UnlockManager::Build(maps));
    EXPECT_FALSE(read->empty());
}

class WinMenuTest : public testing_support::BootedGame {};

TEST_F(WinMenuTest, SkipWinsShowsTheRoadAndContinuesToTheNextLevel) {
    Boot();
    Menus::Of(*game)->menuHome->bPlay->Press();
    Frames(1);
    Menus::Of(*game)->menuGame->bSkip->Press();  // the rewarded ad earns at once here
    Frames(1);
    ASSERT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(engine::KeyValueStore::Default().GetInt("LEVEL1", 0), 2);
    MenuWin* win = Menus::Of(*game)->menuWin.get();
    ASSERT_TRUE(win->gameObject()->activeSelf());
    Frames(1);
    EXPECT_FALSE(win->unlockTree->activeSelf());
    win->bNext->Press();
    Frames(1);
    EXPECT_TRUE(win->unlockTree->activeSelf());
    EXPECT_FALSE(win->bNext2->interactable());  // while the marker climbs to the next level
    Seconds(1.5);
    EXPECT_TRUE(win->bNext2->interactable());  // after the padlock's punch
    win->bNext2->Press();
    Frames(2);
    EXPECT_EQ(game->state(), Game::States::Home);
    EXPECT_FALSE(win->gameObject()->activeSelf());
}

}  // namespace
