// Light: the sun. One directional light shines along its object's forward axis; with none enabled
// the renderer uses a default sun from above and behind the camera's usual view.
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class Light : public Component {
public:
    ~Light() override;

    Color color{1.0f, 0.97f, 0.92f};
    float intensity = 1;

    // The direction the light travels (world space, unit length).
    Vec3 direction() const;
    Color Radiance() const { return Color(color.r * intensity, color.g * intensity, color.b * intensity, 1); }

    // The first enabled light, or null.
    static Light* main();
    // Enabled lights in the order they were enabled.
    static const std::vector<Light*>& allLights();
    // The travel direction of the default sun, used when no light is enabled.
    static Vec3 DefaultDirection();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
