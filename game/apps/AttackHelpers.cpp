/*
 * Static helpers without state of their own: one resolves a contact to the object it hit, one
 * instantiates an effect under the map, and one removes an obstacle from the map's list and the
 * scene.
 */
#include "game/apps/AttackHelpers.hpp"

#include <algorithm>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/GameTrace.hpp"
#include "game/core/Map.hpp"

namespace Orvane {

engine::GameObject* AttackHelpers::HitObject(const engine::Contact& contact) {
    if (contact.otherRigidbody) return contact.otherRigidbody->gameObject();
    return contact.otherGameObject;
}

engine::GameObject* AttackHelpers::SpawnOnMap(Map* map, const engine::AssetRef<engine::Template>& effect,
                                              const engine::Vec3& at) {
    auto fx = effect.get();
    if (!map || !fx || !fx->root()) return nullptr;
    return map->gameObject()->scene()->Instantiate(*fx->root(), map->transform(), at,
                                                   fx->root()->transform()->localRotation());
}

void AttackHelpers::RemoveObstacle(Map* map, engine::GameObject& obstacle, std::string_view by) {
    // A second hit on an obstacle already being destroyed must not trace or destroy it again.
    if (obstacle.destroying()) return;
    GameTrace::ObstacleDestroyed(obstacle.name, by);
    if (map) {
        auto& list = map->obstacles;
        // Matches by address, so obstacles that share a name stay listed, and the rest keep their
        // order.
        list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return r.get() == &obstacle; }),
                   list.end());
    }
    // Disabled here because the object may outlive this call while it is marked as destroying.
    for (auto* col : obstacle.GetComponentsInChildren<engine::Collider>(true)) col->setEnabled(false);
    obstacle.scene()->Destroy(&obstacle);
}

}  // namespace Orvane
