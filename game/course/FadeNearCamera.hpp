// FadeNearCamera: a sign standing over the road (a gate's app sign, a slot's banner) fades out as
// the camera comes close and is gone before the camera passes it, so that it never fills the
// screen in front of the road.
#pragma once

#include "game/core/OVBehaviour.hpp"

namespace Orvane {

class FadeNearCamera : public OVBehaviour {
public:
    float fadeFrom = 9;  // distance ahead of the camera, along the course, where the fading starts
    float fadeTo = 4;    // distance where the sign is fully gone

    // The sign's opacity when it stands `ahead` units in front of the camera.
    float AlphaAt(float ahead) const;

    void Reflect(engine::Fields& f) override;
    void LateUpdate() override;
};

}  // namespace Orvane
