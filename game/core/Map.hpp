// Map: the root of one level's course. On creation it tells the game's context it is built (the
// runner and the camera go back to the start) and lists its obstacles and side roads; on its first
// frame it announces itself and hides the side roads.
#pragma once

#include <vector>

#include "engine/scene/GameObject.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Map : public OVBehaviour {
public:
    engine::Ref<engine::Transform> ground;
    engine::Ref<engine::Transform> obstaclesParent;
    engine::Ref<engine::Transform> sideroadsParent;
    std::vector<engine::Ref<engine::GameObject>> obstacles;
    std::vector<engine::Ref<engine::GameObject>> sideroads;
    // A first tutorial map meant to be won even by a player who does nothing (the level checker
    // then does not ask that doing nothing loses it).
    bool forgiving = false;

    void Reflect(engine::Fields& f) override {
        f("ground", ground);
        f("obstaclesParent", obstaclesParent);
        f("sideroadsParent", sideroadsParent);
        f("forgiving", forgiving);
    }
    void OnCreate() override;
    void Start() override;
};

}  // namespace Orvane
