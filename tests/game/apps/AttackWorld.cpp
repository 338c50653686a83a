/*
 * Sets up a course for the attack tests and reads back what an app did to it. BootStill comes
 * first, because the other helpers work on the map and player it brings up. Obstacles and apps are
 * built from resource templates, and the queries scan the map's obstacle list or its direct
 * children.
 */
#include "AttackWorld.hpp"

#include <algorithm>

#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "game/apps/AppTray.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Map.hpp"
#include "game/runner/Character.hpp"
#include "game/runner/Player.hpp"

namespace apps_test {

void AttackWorld::BootStill() {
    Boot("Maps/OpenRoad");
    runner->speedBase = 0;  // stands where it is put, even after a return to normal speed
    runner->runSpeed = 0;
}

engine::GameObject* AttackWorld::AddObstacle(const std::string& kind, const engine::Vec3& at, const std::string& name) {
    auto t = engine::Resources::Load<engine::Template>("Obstacles/" + kind);
    EXPECT_TRUE(t) << kind;
    if (!t) return nullptr;
    engine::GameObject* go = scene.Instantiate(*t->root(), map()->obstaclesParent.get(), at);
    go->name = name;
    // Listed reads this list, not the hierarchy.
    map()->obstacles.emplace_back(go);
    return go;
}

// AddApp casts the result without a check, so the name and the requested type must agree. A
// missing template fails the test and gives null.
Orvane::BtApp* AttackWorld::AddAppObject(const std::string& name) {
    auto t = engine::Resources::Load<engine::Template>("Apps/" + name);
    EXPECT_TRUE(t) << name;
    if (!t) return nullptr;
    engine::GameObject* go = Orvane::AppTray::Of(player->context()).Add(*t, "gate");
    Frames(1);
    return go ? go->GetComponent<Orvane::BtApp>() : nullptr;
}

void AttackWorld::Tap(Orvane::BtApp* app) { app->bAction->Press(); }

bool AttackWorld::Listed(const engine::GameObject* go) const {
    const auto& list = map()->obstacles;
    return std::any_of(list.begin(), list.end(), [go](auto& r) { return r.get() == go; });
}

int AttackWorld::MapChildrenNamed(const std::string& name) const {
    int n = 0;
    // Objects marked for destruction are skipped, so an effect counts as gone before it leaves the
    // hierarchy.
    for (engine::Transform* t : map()->transform()->children())
        if (t->gameObject()->name == name && !t->gameObject()->destroying()) ++n;
    return n;
}

engine::GameObject* AttackWorld::MapChildNamed(const std::string& name) const {
    for (engine::Transform* t : map()->transform()->children())
        if (t->gameObject()->name == name && !t->gameObject()->destroying()) return t->gameObject();
    return nullptr;
}

}  // namespace apps_test
