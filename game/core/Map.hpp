// Map: the root of one level's course. On creation it resets the runner and the camera and lists
// its obstacles and side roads; on its first frame it announces itself and hides the side roads.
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

    void Reflect(engine::Fields& f) override {
        f("ground", ground);
        f("obstaclesParent", obstaclesParent);
        f("sideroadsParent", sideroadsParent);
    }
    void OnCreate() override;
    void Start() override;
};

}  // namespace Orvane
