/*
 * Assembles the GLSL text the renderer compiles: a lit, instanced mesh program in a plain and a
 * textured variant, and a simple 2D program. The lit variants share one vertex and one fragment
 * body, and a TEXTURED define put in front switches the inputs, outputs and sampling that differ.
 * Lighting is worked out in the vertex stage and handed over as vColor and vNormalRim, which
 * leaves the rim, the fog and the texture to the fragment stage. The ins of a fragment body must
 * match the outs of its vertex body under the same define, so change both together.
 */
#include "engine/render/Shaders.hpp"

#include <string>

namespace engine::shaders {

namespace {

// The lit program comes in two: the meshes of one colour (every mesh the game draws), and, built
// the first time one is drawn, textured ones. Without a texture every term of the colour but the
// rim and the fog is exact per vertex, so a pixel interpolates three inputs and fetches nothing.
const char* const kLitVertexBody = R"(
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
out vec4 vNormalRim;        // the normal, and the rim's strength (0 where unlit)
out vec4 vColor;            // the colour under the ambient and banded diffuse light; its alpha
#ifdef TEXTURED
out vec3 vEmission;
out vec2 vUv;
#endif
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    // For a rotation times a scale, the inverse transpose is the matrix itself applied after
    // dividing by the squared scale of each axis.
    vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
    vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
    vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
    vec3 n = aNormal / max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-8));
    vec3 normal = vec3(dot(iRow0.xyz, n), dot(iRow1.xyz, n), dot(iRow2.xyz, n));
    // The light depends on the normal alone: per vertex it is exact on flat faces and, with the
    // meshes' tessellation, the same to the eye on round ones, for a fraction of the pixels' work.
    vec3 nn = normalize(normal);
    // Wrapped diffuse cut into three soft bands: a toon look without hard lines.
    float wrapped = clamp((dot(nn, -uLightDir) + 0.45) / 1.45, 0.0, 1.0);
    float toon = 0.65 * smoothstep(0.25, 0.35, wrapped) + 0.35 * smoothstep(0.70, 0.80, wrapped);
    vec3 light = mix(uAmbientGround, uAmbientSky, nn.y * 0.5 + 0.5) + uLightColor * (0.06 + 0.34 * toon);
    bool lit = iEmission.a < 0.5;
    vec3 shaded = lit ? iColor.rgb * light : iColor.rgb;
    vNormalRim = vec4(normal, lit ? 0.12 * (0.3 + 0.7 * toon) : 0.0);
#ifdef TEXTURED
    vColor = vec4(shaded, iColor.a);
    vEmission = iEmission.rgb;
    vUv = aUv;
#else
    vColor = vec4(shaded + iEmission.rgb, iColor.a);
#endif
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* const kLitFragmentBody = R"(
precision highp float;
in vec3 vWorld;
in vec4 vNormalRim;
in vec4 vColor;
#ifdef TEXTURED
in vec3 vEmission;
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec3 uCameraPos;
uniform vec3 uLightColor;
uniform vec3 uFogColor;
uniform vec4 uFog;          // start, end, max opacity, on
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    vec4 base = vec4(texel.rgb * vColor.rgb + vEmission, texel.a * vColor.a);
#else
    vec4 base = vColor;
#endif
    vec3 toCamera = uCameraPos - vWorld;
    float dist = length(toCamera);
    // The rim follows the eye across a face, so it stays per pixel.
    float facing = 1.0 - clamp(dot(normalize(vNormalRim.xyz), toCamera / dist), 0.0, 1.0);
    facing *= facing;
    vec3 color = base.rgb + uLightColor * (facing * facing * vNormalRim.w);
    float fog = uFog.w * uFog.z * smoothstep(uFog.x, uFog.y, dist);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

// The version directive has to come first in a GLSL ES source, ahead of the define and of the
// newline that opens each body, so it is prefixed here and not kept in the bodies.
const std::string kVersion = "#version 300 es\n", kTextured = "#define TEXTURED\n";
const std::string kLitSources[4] = {kVersion + kLitVertexBody, kVersion + kLitFragmentBody,
                                    kVersion + kTextured + kLitVertexBody, kVersion + kTextured + kLitFragmentBody};

}  // namespace

// These point into the strings of kLitSources, which is defined above them so that it is built
// first.
const char* const kLitVertex = kLitSources[0].c_str();
const char* const kLitFragment = kLitSources[1].c_str();
const char* const kLitTexturedVertex = kLitSources[2].c_str();
const char* const kLitTexturedFragment = kLitSources[3].c_str();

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

// With uAlphaTexture above 0.5 the picture gives coverage alone: the vertex keeps its rgb and its
// alpha is scaled, so alpha 0.5 over a texel of 0.5 gives 0.25. Otherwise the four channels are
// multiplied.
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
