/*
 * Builds a list of triangles and cuts its indices into batches that share a texture and an alpha
 * flag. AddQuad and AddTriangle ask BatchFor for a batch before they push indices, because a new
 * batch starts at the current end of the index array.
 */
#include "engine/render/Draw2D.hpp"

namespace engine {

static DrawBatch2D& BatchFor(DrawList2D& list, const std::shared_ptr<Texture>& tex, bool alpha) {
    // Only the last batch may grow, which keeps the draw order: textures A, B, A give three
    // batches.
    if (list.batches.empty() || list.batches.back().texture != tex || list.batches.back().alphaTexture != alpha)
        list.batches.push_back({tex, alpha, static_cast<uint32_t>(list.indices.size()), 0});
    return list.batches.back();
}

void DrawList2D::AddQuad(const Vec3 (&c)[4], const Vec2 (&uv)[4], const Color& color,
                         const std::shared_ptr<Texture>& tex, bool alpha) {
    DrawBatch2D& b = BatchFor(*this, tex, alpha);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({c[i], uv[i], color});
    // Two triangles share corners 0 and 2. With four vertices already stored, base is 4 and the
    // indices are 4, 5, 6, 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    b.indexCount += 6;
}

void DrawList2D::AddTriangle(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c,
                             const std::shared_ptr<Texture>& tex, bool alpha) {
    DrawBatch2D& batch = BatchFor(*this, tex, alpha);
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    for (uint32_t i : {0u, 1u, 2u}) indices.push_back(base + i);
    batch.indexCount += 3;
}

}  // namespace engine
