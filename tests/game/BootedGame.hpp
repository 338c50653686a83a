// A test fixture that boots the real main scene headless (a fresh data folder per test) and
// steps it frame by frame, as the game loop would.
#pragma once

#include <gtest/gtest.h>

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
    Game* game = nullptr;
    Player* player = nullptr;
};

}  // namespace Orvane::testing_support
