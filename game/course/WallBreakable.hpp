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
    static constexpr float kExplosionStrength = 10000;
    static constexpr float kExplosionRadius = 100;
    static constexpr float kShrinkTime = 2;

    engine::Ref<engine::GameObject> model;      // the intact wall
    engine::Ref<engine::GameObject> fractures;  // the pieces, inactive until the wall breaks

    void DestroyObstacle(std::string_view by = "runner") override;

    void Reflect(engine::Fields& f) override;

private:
    void Burst(engine::Rigidbody& piece, const engine::Vec3& origin);
};

}  // namespace Orvane
