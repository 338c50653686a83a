/*
 * Hands each look field to the visitor under its name; Environment::Reflect forwards here, so its
 * fields carry these names too.
 */
#include "engine/render/RenderSettings.hpp"

namespace engine {

void EnvironmentLook::Reflect(Fields& f) {
    f("ambientSky", ambientSky);
    f("ambientGround", ambientGround);
    f("skyTop", skyTop);
    f("skyHorizon", skyHorizon);
    f("fog", fog);
    f("fogColor", fogColor);
    f("fogStart", fogStart);
    f("fogEnd", fogEnd);
    f("fogMaxOpacity", fogMaxOpacity);
}

}  // namespace engine
