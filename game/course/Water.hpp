// Water: the sea's trigger volume around and under the course. A runner that falls in sinks
// through it; leaving it ends the run, lost before the finish line and won after it (the camera is
// in end view from the finish on).
//
// The sea is tiled from several volumes (Bullet is imprecise with very long boxes). Passing from
// one tile into the next is not leaving the water: a runner still inside another live volume is
// ignored, whatever order the physics step reports the exit and the entry in.
#pragma once

#include <vector>

#include "engine/math/Vec.hpp"
#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class Water : public OVBehaviour {
public:
    // Whether `point` lies inside one of this volume's trigger boxes.
    bool Contains(const engine::Vec3& point) const;
    // Whether `point` lies inside another live water volume of this game.
    bool InOtherWater(const engine::Vec3& point) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // The game's enabled water volumes, kept in its context.
    struct Live {
        std::vector<engine::Handle> volumes;
    };
    std::vector<engine::Handle>& live() const;
};

}  // namespace Orvane
