// The apps' small world with what the phone's screens need: the phone's top above the runner, a
// course with a ground slab and obstacles listed by its map, and the call screen and nuke from
// their real templates. The runner stands still unless a test lets it run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.hpp"
#include "game/apps/BtCallPresident.hpp"
#include "game/course/Obstacles.hpp"
#include "game/screens/Nuke.hpp"
#include "game/screens/Standalone_CallPresident.hpp"
#include "tests/game/apps/AppsWorld.hpp"

namespace screens_test {

using apps_test::TraceRecorder;
using engine::Vec3;

class ScreensWorld : public apps_test::AppsWorld {
public:
    struct ObstaclePlace {
        std::string name;
        Vec3 at;
        bool componentOnChild = false;  // the Obstacles component on a child, the collider on the root
        bool active = true;
    };

protected:
    void SetUp() override {
        AppsWorld::SetUp();
        auto* top = scene.CreateGameObject("PhoneTop", character->transform());
        top->transform()->setLocalPosition({0, 1.45f, 0});
        character->PhoneTop = top;
    }

    // Playing, with the runner held exactly where it stands (no speed, no physics jitter).
    void PlayStill() {
        Play();
        character->runSpeed = 0;
        body->isKinematic = true;
    }

    // A map whose obstacles are listed in the order given; with `ground`, a slab of "Ground" whose
    // top is at height 0 runs under the whole course.
    Orvane::Map* CreateCourse(const std::vector<ObstaclePlace>& obstacles, bool ground = true) {
        auto* go = scene.CreateGameObject("Map", game->transform());
        go->SetActive(false);
        auto* slab = scene.CreateGameObject("Ground", go->transform());
        if (ground) {
            slab->layer = engine::Layers::Ground;
            slab->transform()->setPosition({0, -0.5f, 100});
            slab->AddComponent<engine::BoxCollider>()->setSize({6, 1, 400});
        }
        auto* parent = scene.CreateGameObject("Obstacles", go->transform());
        for (const ObstaclePlace& o : obstacles) AddObstacle(parent->transform(), o);
        auto* map = go->AddComponent<Orvane::Map>();
        map->ground = slab->transform();
        map->obstaclesParent = parent->transform();
        go->SetActive(true);
        game->setMap(map);
        return map;
    }

    // A block on the "Obstacle" layer, 1.5 wide, 1.2 high and deep, standing at `at`.
    engine::GameObject* AddObstacle(engine::Transform* parent, const ObstaclePlace& o) {
        auto* go = scene.CreateGameObject(o.name, parent);
        go->layer = engine::Layers::Obstacle;
        go->transform()->setPosition(o.at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize({1.5f, 1.2f, 1.2f});
        box->setCenter({0, 0.6f, 0});
        engine::GameObject* holder = go;
        if (o.componentOnChild) holder = scene.CreateGameObject("Core", go->transform());
        holder->AddComponent<Orvane::Obstacles>();
        if (!o.active) go->SetActive(false);
        return go;
    }

    Orvane::BtCallPresident* SpawnCallApp() {
        auto* app = SpawnApp<Orvane::BtCallPresident>("BtCallPresident");
        app->Template_CallPresident = engine::AssetRef<engine::Template>("Screens/CallPresident");
        return app;
    }
    Orvane::Standalone_CallPresident* Screen() { return scene.FindComponent<Orvane::Standalone_CallPresident>(); }
    // The call screen's picture objects by name.
    engine::GameObject* Picture(const std::string& path) {
        auto* s = Screen();
        engine::Transform* t = s ? s->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    std::vector<Orvane::Nuke*> Nukes() {
        std::vector<Orvane::Nuke*> out;
        if (game->map())
            for (engine::Transform* t : game->map()->transform()->children())
                if (auto* n = t->gameObject()->GetComponent<Orvane::Nuke>()) out.push_back(n);
        return out;
    }
    int CountUnderMap(const std::string& name) {
        int n = 0;
        if (game->map())
            for (engine::Transform* t : game->map()->transform()->children()) n += t->gameObject()->name == name;
        return n;
    }
    // A nuke from the real template, dropped on `at` under the map.
    Orvane::Nuke* DropNuke(const Vec3& at) {
        auto tpl = engine::Resources::Load<engine::Template>("Screens/Nuke");
        EXPECT_TRUE(tpl);
        return scene.Instantiate(*tpl->root(), game->map()->transform(), at)->GetComponent<Orvane::Nuke>();
    }
    // Obstacle destructions in the trace, as "name by".
    static std::vector<std::string> Destroyed(const TraceRecorder& trace) {
        std::vector<std::string> out;
        for (auto& e : trace.Events("obstacle")) out.push_back(e["name"].get<std::string>() + " " + e["by"].get<std::string>());
        return out;
    }
};

}  // namespace screens_test
