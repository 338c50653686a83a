// GLSL ES 3.00 sources of the renderer's programs (also valid WebGL 2).
#pragma once

namespace engine::shaders {

// Lit meshes, instanced: per instance a 3x4 world matrix (rows), a colour and an emission
// (rgb; alpha 1 means unlit).
extern const char* const kLitVertex;
extern const char* const kLitFragment;

// Camera-facing quads built on the CPU: particles and blob shadows (a soft round sprite unless
// a texture is bound).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

// UI triangles: screen overlays and world-space canvases.
extern const char* const k2DVertex;
extern const char* const k2DFragment;

}  // namespace engine::shaders
