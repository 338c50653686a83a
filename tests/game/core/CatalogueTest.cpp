/*
 * Checks which map a level gets, how long that map stays loaded, and how stored levels outside the
 * playable range are read. The fixture writes thirty small map files into a temporary directory,
 * makes it the resource root and puts a MapManager, a DataManager and a ResourcesManager into one
 * scene. Tests move the level through the DataManager and then ask the ResourcesManager for the
 * map. A map once given is kept for retries, so tests drop it with setMapLast(nullptr) when they
 * move to another level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/EngineState.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/time/Random.hpp"
#include "game/core/DataManager.hpp"
#include "game/core/MapManager.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/runner/Player.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("rh-catalogue-" + std::to_string(::getpid()));
        // An earlier process with the same id may have left files here, so the directory starts
        // empty.
        fs::remove_all(dir);
        fs::create_directories(dir / "Maps");
        for (int i = 0; i < 30; ++i)
            std::ofstream(dir / "Maps" / ("Map" + std::to_string(i) + ".json")) << "{\"name\": \"Map" << i << "\"}";
        engine::Template::RegisterLoader();
        engine::Resources::SetRoots({dir});
        scene.CreateGameObject("MapManager")->AddComponent<MapManager>();
        dm = scene.CreateGameObject("DataManager")->AddComponent<DataManager>();
        auto* go = scene.CreateGameObject("Resources");
        // The object stays inactive while the two numbers below are set, so the component becomes
        // active with 30 maps and a first random index of 5 rather than its defaults.
        go->SetActive(false);
        rm = go->AddComponent<ResourcesManager>();
        rm->numberMaps = 30;
        rm->ignoreFirstMapRandom = 5;
        go->SetActive(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string NameOf(const std::shared_ptr<engine::Template>& t) { return t ? t->root()->name : "null"; }
    // A finished level: the kept map is dropped first, then the stored level goes up by one, so
    // the next GetMap chooses for the new level.
    void Win() {
        rm->setMapLast(nullptr);
        dm->NextLevel();
    }
    fs::path dir;
    engine::EngineState state;  // the test's own random stream and store (empty, in memory)
    // Members are built in order and destroyed in reverse: the scene must come after the scope, so
    // that its objects live and die with this test's state in force.
    engine::EngineState::Scope scope{state};
    engine::Scene scene;
    DataManager* dm = nullptr;
    ResourcesManager* rm = nullptr;
};

TEST_F(CatalogueTest, LevelsPlayTheirMapsThenRandomOnesKeptForRetries) {
    EXPECT_EQ(rm->resourcesManager(), rm);
    EXPECT_EQ(NameOf(rm->GetMap()), "Map0");
    dm->SetInt(DataManager::LEVEL, 30);
    rm->setMapLast(nullptr);
    EXPECT_EQ(NameOf(rm->GetMap()), "Map29");
    Win();  // level 31: past the end
    engine::Random::Seed(7);
    std::string drawn = NameOf(rm->GetMap());
    // "Map17" gives 17. A missing map reads as "null", whose rest "l" makes stoi throw and fails
    // the test.
    int index = std::stoi(drawn.substr(3));
    EXPECT_GE(index, 5);
    EXPECT_LE(index, 29);
    int loads = rm->loadsDone();
    EXPECT_EQ(NameOf(rm->GetMap()), drawn);  // a retry keeps it and loads nothing
    EXPECT_EQ(rm->loadsDone(), loads);
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        Win();
        seen.insert(NameOf(rm->GetMap()));
    }
    EXPECT_GT(seen.size(), 3u);  // a win draws anew
    EXPECT_FALSE(seen.count("Map0"));
}

TEST_F(CatalogueTest, AWonLevelsMapIsReleasedAndLoadsAgainWhenPlayedAgain) {
    // A weak pointer, so the test itself doesn't keep the map alive.
    std::weak_ptr<engine::Template> first = rm->GetMap();
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(rm->GetMap(), first.lock());  // a retry keeps it
    Win();
    EXPECT_EQ(NameOf(rm->GetMap()), "Map1");
    EXPECT_TRUE(first.expired());  // neither the catalogue nor the resource cache keeps it
    int loads = rm->loadsDone();
    dm->SetInt(DataManager::LEVEL, 1);
    rm->setMapLast(nullptr);
    EXPECT_EQ(NameOf(rm->GetMap()), "Map0");
    EXPECT_EQ(rm->loadsDone(), loads + 1);
}

TEST_F(CatalogueTest, AMapHeldElsewhereOutlivesItsLevel) {
    std::shared_ptr<engine::Template> held = rm->GetMap();
    Win();
    rm->GetMap();
    EXPECT_EQ(NameOf(held), "Map0");
    EXPECT_EQ(engine::Resources::Load<engine::Template>("Maps/Map0"), held);  // still the cached one
}

TEST_F(CatalogueTest, StoredLevelsOutOfRangeAreReadAsPlayableOnesAndNeverOverflow) {
    struct Case {
        const char* key;
        int stored, read, next, storedNext;
    };
    // The lowest int is written as -2147483647 - 1 because 2147483648 alone doesn't fit an int.
    const Case cases[] = {
        // A level beyond the top is played as the top, and never written over with a lower one.
        {"LEVEL", 2147483647, DataManager::MAX_LEVEL, DataManager::MAX_LEVEL, 2147483647},
        {"LEVEL", 0, 1, 2, 2},
        {"LEVEL", -2147483647 - 1, 1, 2, 2},
        {"BatteryLvl", 0, 1, 2, 2},
        {"BatteryLvl", -7, 1, 2, 2},
        {"BatteryLvl", 2147483647, DataManager::MAX_BATTERYLEVEL, DataManager::MAX_BATTERYLEVEL,
         DataManager::MAX_BATTERYLEVEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        dm->SetInt(c.key, c.stored);
        bool level = std::string(c.key) == "LEVEL";
        EXPECT_EQ(level ? dm->GetLevel() : dm->GetBatteryLevel(), c.read);
        EXPECT_EQ(level ? dm->NextLevel() : dm->NextBatteryLevel(), c.next);
        // GetInt shows the stored number itself, without the limits that GetLevel and
        // GetBatteryLevel apply.
        EXPECT_EQ(dm->GetInt(c.key, 0), c.storedNext);
    }
    // What the finish run divides by stays positive.
    dm->SetInt(DataManager::LEVEL, -10);
    dm->SetInt(DataManager::BATTERYLEVEL, -20);
    EXPECT_GT(Player::DrainFactor(dm->GetLevel(), dm->GetBatteryLevel()), 0.0f);
}

TEST_F(CatalogueTest, MapDataWrapsAroundTheCatalogue) {
    // With 30 maps, index 32 wraps to 32 - 30 = 2.
    EXPECT_EQ(NameOf(rm->GetMapData(32)), "Map2");
    EXPECT_EQ(rm->GetMapData(2).get(), rm->GetMapData(32).get());
}

}  // namespace
