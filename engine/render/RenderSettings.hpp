// The scene's look that is not tied to one object: ambient light, sky gradient and fog. An
// Environment component in a scene or template applies its values when it becomes enabled.
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

struct EnvironmentLook {
    // Ambient light from the sky above and bounced from the ground below.
    Color ambientSky{0.63f, 0.65f, 0.70f};
    Color ambientGround{0.57f, 0.55f, 0.54f};
    // Sky gradient: pale blue overhead to white at the horizon.
    Color skyTop{0.50f, 0.74f, 0.96f};
    Color skyHorizon{0.96f, 0.98f, 1.0f};
    // Fog fades the far end of the course into the horizon.
    bool fog = true;
    Color fogColor{0.93f, 0.96f, 1.0f};
    float fogStart = 60;
    float fogEnd = 260;
    float fogMaxOpacity = 0.85f;

    void Reflect(Fields& f);
};

struct RenderSettings {
    static inline EnvironmentLook look;
    static void Reset() { look = {}; }
};

class Environment : public Component {
public:
    EnvironmentLook look;
    void OnEnable() override { RenderSettings::look = look; }
    void Reflect(Fields& f) override { look.Reflect(f); }
};

}  // namespace engine
