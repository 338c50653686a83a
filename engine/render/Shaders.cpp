#include "engine/render/Shaders.hpp"

namespace engine::shaders {

const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec3 uLightDir;     // the direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec3 vLight;            // ambient and banded diffuse light
out float vToon;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // For a rotation times a scale, the inverse transpose is the matrix itself applied after
    // dividing by the squared scale of each axis.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = aNormal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-8));
    vNormal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
    // The light depends on the normal alone: per vertex it is exact on flat faces and, with the
    // meshes' tessellation, the same to the eye on round ones, for a fraction of the pixels' work.
    vec3 nn = normalize(vNormal);
    // Wrapped diffuse cut into three soft bands: a toon look without hard lines.
    float wrapped = clamp((dot(nn, -uLightDir) + 0.45) / 1.45, 0.0, 1.0);
    vToon = 0.65 * smoothstep(0.25, 0.35, wrapped) + 0.35 * smoothstep(0.70, 0.80, wrapped);
    vLight = mix(uAmbientGround, uAmbientSky, nn.y * 0.5 + 0.5) + uLightColor * (0.06 + 0.34 * vToon);
    vUv = aUv;
    vColor = iColor;
    vEmission = iEmission;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec3 vLight;
in float vToon;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform vec4 uFog;          // start, end, max opacity, on
out vec4 fragColor;
void main() {
    vec4 base = texture(uTexture, vUv) * vColor;
    vec3 color = base.rgb;
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
    if (vEmission.a < 0.5) {
        // The rim follows the eye across a face, so it stays per pixel.
        float facing = 1.0 - clamp(dot(normalize(vNormal), toCamera / dist), 0.0, 1.0);
        facing *= facing;
        float rim = facing * facing * 0.12 * (0.3 + 0.7 * vToon);
        color = base.rgb * vLight + uLightColor * rim;
    }
    color += vEmission.rgb;
    float fog = uFog.w * uFog.z * smoothstep(uFog.x, uFog.y, dist);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

const char* const k2DVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

const char* const k2DFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaTexture > 0.5 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

}  // namespace engine::shaders
