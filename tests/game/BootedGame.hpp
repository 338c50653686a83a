// A test fixture that boots the real main scene headless (a fresh data folder per test) and
// steps it frame by frame, as the game loop would.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Template.hpp"
#include "game/core/Game.hpp"
#include "game/core/ResourcesManager.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

namespace Orvane::testing_support {

// A map for a test: one straight road, `width` across and `length` long with its middle at `roadZ`,
// the finish line at `finishZ`, and the gates, obstacles and side roads given as the JSON of their
// children (comma-separated, empty for none).
struct RoadMap {
    float width = 6, length = 320, roadZ = 150, finishZ = 300;
    std::string gates = "", obstacles = "", sideRoads = "";

    std::string Text(const std::string& name) const {
        auto number = [](float v) {
            char text[32];
            std::snprintf(text, sizeof text, "%g", v);
            return std::string(text);
        };
        const std::string size = "[" + number(width) + ", 1, " + number(length) + "]";
        return R"({"name": ")" + name + R"(",
  "components": [{"type": "Map", "ground": "@Ground", "obstaclesParent": "@Obstacles", "sideroadsParent": "@SideRoads"}],
  "children": [
    {"name": "Ground", "children": [
      {"name": "Road", "layer": "Ground", "transform": {"p": [0, -0.5, )" + number(roadZ) + R"(]},
       "components": [{"type": "MeshRenderer", "mesh": "Box", "size": )" + size + R"(, "material": "Road"},
                      {"type": "BoxCollider", "size": )" + size + R"(}]}]},
    {"name": "Gates", "children": [)" + gates + R"(]},
    {"name": "Obstacles", "children": [)" + obstacles + R"(]},
    {"name": "SideRoads", "children": [)" + sideRoads + R"(]},
    {"template": "Course/FinishLine", "name": "FinishLine", "transform": {"p": [0, 0, )" + number(finishZ) + R"(]}}]})";
    }
};

class BootedGame : public ::testing::Test {
protected:
    void Boot(const std::string& ads = "reward", GameOptions g = {}) {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::path(::testing::TempDir()) /
                  ("rh-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        engine::AppOptions o;
        o.headless = true;
        o.seconds = 1000;
        o.width = screenWidth;
        o.height = screenHeight;
        o.dataDir = dataDir.string();
        o.resources = RH_RESOURCES_DIR;
        o.trace = tracePath.string();
        g.ads = ads;
        if (g.lang.empty()) g.lang = "en";  // the texts tests read, whatever the machine's locale
        app = std::make_unique<GameApp>(o, g);
        ASSERT_TRUE(app->Boot());
        Frames(1);
        game = app->scene().FindComponent<Game>();
        player = app->scene().FindComponent<Player>();
        ASSERT_TRUE(game && player && player->character);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->app().RunFrame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A map written in the test (Maps/NAME); null, with the template's first error, when it does
    // not load.
    std::shared_ptr<engine::Template> MapFromText(const char* json, const std::string& name) {
        std::vector<engine::TemplateError> errors;
        auto map = engine::Template::Parse(json, name + ".json", "Maps/" + name, errors);
        if (!map) ADD_FAILURE() << (errors.empty() ? "" : errors[0].ToString());
        return map;
    }
    std::shared_ptr<engine::Template> MapFromText(const RoadMap& road, const std::string& name) {
        return MapFromText(road.Text(name).c_str(), name);
    }
    // The game back home with `map` as the level it builds.
    void HomeOn(const std::shared_ptr<engine::Template>& map) {
        app->scene().FindComponent<ResourcesManager>()->setMapLast(map);
        game->setState(Game::States::None);
        game->setState(Game::States::Home);
        Frames(1);
    }

    int screenWidth = 624, screenHeight = 1344;  // the screen Boot gives the game
    std::filesystem::path dataDir;
    std::filesystem::path tracePath;  // the game's trace, when named before Boot
    std::unique_ptr<GameApp> app;
    // Borrowed from the scene that app owns, as is player, and null until Boot finds it.
    Game* game = nullptr;
    Player* player = nullptr;
};

}  // namespace Orvane::testing_support
