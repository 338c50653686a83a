// GLSL ES 3.00 sources of the renderer's programs (also valid WebGL 2).
#pragma once

namespace engine::shaders {

// Lit meshes, instanced: per instance a 3x4 world matrix (rows), a colour and an emission
// (rgb; alpha 1 means unlit). The textured pair also multiplies the colour by a picture.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kLitTexturedVertex;
extern const char* const kLitTexturedFragment;

// Textured, coloured triangles: screen overlays, world-space canvases, the sky's gradient, and the
// camera-facing quads of particles and blob shadows (the round sprite a picture of its own).
extern const char* const k2DVertex;
extern const char* const k2DFragment;

}  // namespace engine::shaders
