/*
 * Lists the children of two parent transforms at creation; Start then works through the side road
 * list built there, so OnCreate must have run first.
 */
#include "game/core/Map.hpp"

#include "game/core/Game.hpp"
#include "game/core/GameContext.hpp"

namespace Orvane {

void Map::OnCreate() {
    OVBehaviour::OnCreate();
    context().onMapBuilt().Invoke();
    // Inactive obstacles (above the game's difficulty) stay listed.
    if (obstaclesParent)
        for (engine::Transform* t : obstaclesParent->children()) obstacles.emplace_back(t->gameObject());
    if (sideroadsParent)
        for (engine::Transform* t : sideroadsParent->children()) sideroads.emplace_back(t->gameObject());
}

void Map::Start() {
    if (game()) game()->MapLoaded();
    for (auto& road : sideroads) {
        if (!road) continue;
        engine::Vec3 p = road->transform()->position();
        // Keeps x and z and changes only the height: a road at (3, 0, 40) goes to (3, -2, 40).
        road->transform()->setPosition({p.x, -2, p.z});
        road->SetActive(false);
    }
}

}  // namespace Orvane
