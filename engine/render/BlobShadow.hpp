// BlobShadow: a soft dark disc on the ground under its object, the game's stand-in for real
// shadows. It shrinks and fades as the object rises, and vanishes below the ground.
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

class BlobShadow : public Component {
public:
    float radius = 0;        // 0: from the size of the object's mesh renderer (or 0.5 without one)
    float opacity = 0.35f;
    float groundHeight = 0;  // the road's surface
    float fadeHeight = 4;    // gone this high above the ground

    struct Placement {
        Vec3 center;
        float radius = 0;
        float alpha = 0;
    };
    // Where the disc lies this frame; false when nothing is to be drawn.
    bool Place(Placement& out) const;

    void Reflect(Fields& f) override;
};

}  // namespace engine
