// Triangle meshes: positions, normals, uvs and indices, and the procedural primitives the game is
// built from. Primitives fit a box of the given size centred on the origin and are cached, so every
// renderer asking for the same shape shares one mesh (and one GPU buffer).
#pragma once

#include "engine/math/Bounds.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Mat4.hpp"
#include "engine/scene/Fields.hpp"

namespace engine {

// The procedural shapes. Heights run along y; Plane lies in xz facing up; Quad stands in xy facing
// -z (towards a camera looking down +z at it).
enum class MeshShape { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

template <>
struct EnumTraits<MeshShape> {
    static const EnumInfo& Info();
};


class Mesh {
public:
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // triangles; front faces wind clockwise seen from outside

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    // Recomputes the bounds and marks the mesh changed, after its arrays were edited.
    void MarkChanged();
    // Bumped by MarkChanged; the renderer re-uploads a mesh whose version moved on.
    uint64_t version() const { return version_; }

    // --- procedural primitives (cached) -------------------------------------------------------
    // `radius` rounds the box's edges (clamped to half its smallest side); other shapes ignore it.
    static std::shared_ptr<const Mesh> Get(MeshShape shape, const Vec3& size = Vec3::One(), float radius = 0.15f);
    static std::shared_ptr<const Mesh> Box(const Vec3& size = Vec3::One()) { return Get(MeshShape::Box, size); }
    static std::shared_ptr<const Mesh> RoundedBox(const Vec3& size = Vec3::One(), float radius = 0.15f) {
        return Get(MeshShape::RoundedBox, size, radius);
    }
    static std::shared_ptr<const Mesh> Sphere(float diameter = 1) { return Get(MeshShape::Sphere, Vec3::One() * diameter); }
    // A capsule along y: its diameter is the smaller of size x and z, its full height size y.
    static std::shared_ptr<const Mesh> Capsule(float diameter = 1, float height = 2) {
        return Get(MeshShape::Capsule, {diameter, height, diameter});
    }
    static std::shared_ptr<const Mesh> Cylinder(float diameter = 1, float height = 1) {
        return Get(MeshShape::Cylinder, {diameter, height, diameter});
    }
    // Apex up.
    static std::shared_ptr<const Mesh> Cone(float diameter = 1, float height = 1) {
        return Get(MeshShape::Cone, {diameter, height, diameter});
    }
    static std::shared_ptr<const Mesh> Plane(float width = 1, float depth = 1) { return Get(MeshShape::Plane, {width, 0, depth}); }
    static std::shared_ptr<const Mesh> Quad(float width = 1, float height = 1) { return Get(MeshShape::Quad, {width, height, 0}); }

    // Uncached generation, for tests and tools.
    static std::shared_ptr<Mesh> Generate(MeshShape shape, const Vec3& size, float radius = 0.15f);

    // --- named mesh assets -------------------------------------------------------------------------
    static void Register(const std::string& name, std::shared_ptr<const Mesh> mesh);
    // The registered mesh, or null.
    static std::shared_ptr<const Mesh> Find(std::string_view name);

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

}  // namespace engine
