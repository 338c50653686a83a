// The real game booted headless at a level, with a run under way (Play pressed), for benchmarks.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Button.hpp"
#include "game/core/Game.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

struct PlayingGame {
    std::unique_ptr<Orvane::GameApp> app;
    Orvane::Game* game = nullptr;  // null when the game did not boot
    Orvane::Player* player = nullptr;

    explicit PlayingGame(int level) {
        auto dir = std::filesystem::temp_directory_path() / ("rh-bench-level-" + std::to_string(level));
        std::filesystem::remove_all(dir);
        engine::AppOptions o;
        o.headless = true;
        o.seconds = 1e7;
        o.dataDir = dir.string();
        o.resources = RH_RESOURCES_DIR;
        Orvane::GameOptions g;
        g.ads = "reward";
        g.level = level;
        app = std::make_unique<Orvane::GameApp>(o, g);
        if (!app->Boot()) return;
        app->app().RunFrame();
        game = app->scene().FindComponent<Orvane::Game>();
        player = app->scene().FindComponent<Orvane::Player>();
        Orvane::Menus::Of(*game)->menuHome->bPlay->Press();
        app->app().RunFrame();
    }
};
