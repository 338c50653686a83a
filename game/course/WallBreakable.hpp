// WallBreakable: an obstacle that bursts into pieces when destroyed. The pieces are made when the
// wall is authored (the template's `fractures` object holds them, each with its own rigid body);
// nothing is cut at run time.
#pragma once

#include "game/course/Obstacles.hpp"

namespace engine {
class Rigidbody;
}

namespace Orvane {

class WallBreakable : public Obstacles {
public:
    // Flying pieces live on this layer, which does not collide with the runner: an invincible
    // runner ploughing through the wall must not be knocked about by its own debris.
    static constexpr int kDebrisLayer = 11;
    static constexpr float kExplosionStrength = 10000;
    static constexpr float kExplosionRadius = 100;
    static constexpr float kShrinkTime = 2;

    engine::Ref<engine::GameObject> model;      // the intact wall
    engine::Ref<engine::GameObject> fractures;  // the pieces, inactive until the wall breaks

    void DestroyObstacle() override;

    void Reflect(engine::Fields& f) override;
    void OnCreate() override;

private:
    void Burst(engine::Rigidbody& piece, const engine::Vec3& origin);
};

}  // namespace Orvane
