// What the UI hands the renderer each frame: textured, coloured triangles in the order to draw,
// for the screen overlay (pixels, origin bottom left) or a world-space canvas (its own transform).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct Vertex2D {
    Vec3 position;  // screen pixels (z = 0) for overlays; canvas-local units for world canvases
    Vec2 uv;
    Color color;
};

struct DrawBatch2D {
    std::shared_ptr<Texture> texture;  // null: plain colour
    bool alphaTexture = false;         // texture holds coverage in alpha only (glyph atlases)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct DrawList2D {
    bool worldSpace = false;
    Mat4 localToWorld;  // for world-space canvases
    int sortingOrder = 0;
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawBatch2D> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
    // Appends a quad (corners counter-clockwise from bottom left), merging into the last batch
    // when the texture matches.
    void AddQuad(const Vec3 (&corners)[4], const Vec2 (&uvs)[4], const Color& color,
                 const std::shared_ptr<Texture>& tex, bool alphaTexture = false);
    void AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, const std::shared_ptr<Texture>& tex,
                     bool alphaTexture = false);
};

}  // namespace engine
