// AttackHelpers: what the apps that act on obstacles share: the body a contact names, effects
// spawned under the map, and taking an obstacle off the course without its own destruction.
#pragma once

#include <string_view>

#include "engine/math/Vec.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {
struct Contact;
}

namespace Orvane {

class Map;

class AttackHelpers {
public:
    // The object a contact reports as hit: the other collider's body when it has one (a
    // hammer's head belongs to the hammer), else the collider's own object.
    static engine::GameObject* HitObject(const engine::Contact& contact);
    // A copy of `effect` at `at`, with the template's own rotation, under the map (it goes with
    // the map). Null when either is missing.
    static engine::GameObject* SpawnOnMap(Map* map, const engine::AssetRef<engine::Template>& effect,
                                          const engine::Vec3& at);
    // Takes `obstacle` out of the map's list and destroys it directly (no destruction effects of
    // its own): its colliders stop at once, so nothing touches it for the rest of the frame.
    static void RemoveObstacle(Map* map, engine::GameObject& obstacle, std::string_view by);
};

}  // namespace Orvane
