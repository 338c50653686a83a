#include "game/course/FadeNearCamera.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "game/runner/Cam.hpp"

namespace Orvane {

void FadeNearCamera::Reflect(engine::Fields& f) {
    f("fadeFrom", fadeFrom);
    f("fadeTo", fadeTo);
}

float FadeNearCamera::AlphaAt(float ahead) const {
    if (fadeFrom <= fadeTo) return ahead > fadeTo ? 1.0f : 0.0f;
    return std::clamp((ahead - fadeTo) / (fadeFrom - fadeTo), 0.0f, 1.0f);
}

void FadeNearCamera::LateUpdate() {
    Cam* c = cam();
    if (!c || !c->ovCamera) return;
    float ahead = transform()->position().z - c->ovCamera->transform()->position().z;
    // Behind the camera a sign is out of sight anyway; it stays faded for a camera coming back.
    engine::Color tint{1, 1, 1, AlphaAt(ahead)};
    for (engine::Graphic* g : gameObject()->GetComponentsInChildren<engine::Graphic>(true)) g->setTint(tint);
}

}  // namespace Orvane
