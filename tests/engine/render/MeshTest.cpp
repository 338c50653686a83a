/*
 * Checks generated meshes by reading their positions, normals, uvs and indices directly, with no
 * graphics context. One parameterised test puts a table of shapes through the same structural
 * checks: sizes of the arrays, winding, normals and bounds. Plain tests then cover the facing of
 * flat shapes, the rounding of edges, the sharing of meshes by shape and size, lookup by name, and
 * bounds under a transform.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.hpp"

using namespace engine;

namespace {

// One row of the table. The expected size stands apart from the requested one because a shape may
// not grant it: a capsule asked for at 1 x 0.5 x 1 comes out at 1 x 1 x 1.
struct ShapeCase {
    MeshShape shape;
    Vec3 size;
    float radius;
    Vec3 expectedSize;  // of the bounds
    bool closed;        // a convex solid: every face points away from the centre
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "size " << c.size << " radius " << c.radius; }

class MeshShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapes, AreWellFormedAndFaceOutwards) {
    const ShapeCase& c = GetParam();
    auto mesh = Mesh::Generate(c.shape, c.size, c.radius);
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->vertexCount());
    ASSERT_EQ(mesh->uvs.size(), mesh->vertexCount());
    for (const Vec3& n : mesh->normals) ASSERT_NEAR(n.Length(), 1, 1e-4f);
    // The loop below indexes the arrays unchecked. ASSERT leaves the test on a bad index, where
    // EXPECT would carry on and read past the end.
    for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertexCount());

    const auto& p = mesh->positions;
    const auto& n = mesh->normals;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], d = mesh->indices[t + 2];
        Vec3 face = Vec3::Cross(p[b] - p[a], p[d] - p[a]);
        // The length is twice the triangle's area: zero means its corners lie on one line, and the
        // direction tested next would mean nothing.
        ASSERT_GT(face.Length(), 0) << "degenerate triangle " << t / 3;
        // Outward faces wind so that this cross product points out, along the vertex normals.
        ASSERT_GT(Vec3::Dot(face, n[a] + n[b] + n[d]), 0) << "triangle " << t / 3;
        // Catches a solid whose normals and winding are both flipped, which agree with each other
        // above. It needs the origin inside the mesh; a flat shape through the origin would give 0
        // and fail.
        if (c.closed) {
            Vec3 centroid = (p[a] + p[b] + p[d]) / 3.0f;
            ASSERT_GT(Vec3::Dot(face, centroid), 0) << "triangle " << t / 3 << " faces inwards";
        }
    }
    Vec3 size = mesh->bounds().size();
    EXPECT_NEAR(size.x, c.expectedSize.x, 1e-3f);
    EXPECT_NEAR(size.y, c.expectedSize.y, 1e-3f);
    EXPECT_NEAR(size.z, c.expectedSize.z, 1e-3f);
    EXPECT_NEAR(mesh->bounds().center.Length(), 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    AllShapes, MeshShapes,
    ::testing::Values(ShapeCase{MeshShape::Box, {1, 2, 3}, 0, {1, 2, 3}, true},
                      ShapeCase{MeshShape::RoundedBox, {2, 1, 3}, 0.2f, {2, 1, 3}, true},
                      // A radius past half the smallest side is clamped: fully round along y.
                      ShapeCase{MeshShape::RoundedBox, {2, 1, 3}, 5.0f, {2, 1, 3}, true},
                      ShapeCase{MeshShape::Sphere, {1, 1, 1}, 0, {1, 1, 1}, true},
                      ShapeCase{MeshShape::Sphere, {2, 1, 0.5f}, 0, {2, 1, 0.5f}, true},
                      ShapeCase{MeshShape::Capsule, {0.4f, 1, 0.4f}, 0, {0.4f, 1, 0.4f}, true},
                      // Too short for its width: a capsule is at least a sphere.
                      ShapeCase{MeshShape::Capsule, {1, 0.5f, 1}, 0, {1, 1, 1}, true},
                      ShapeCase{MeshShape::Cylinder, {1, 2, 1}, 0, {1, 2, 1}, true},
                      ShapeCase{MeshShape::Cone, {1, 1.5f, 1}, 0, {1, 1.5f, 1}, true},
                      ShapeCase{MeshShape::Plane, {4, 0, 10}, 0, {4, 0, 10}, false},
                      ShapeCase{MeshShape::Quad, {2, 1, 0}, 0, {2, 1, 0}, false}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        // Test names must be unique, so the index is added: the rounded boxes at 1 and 2 share a
        // shape.
        for (auto& [name, value] : EnumTraits<MeshShape>::Info().values)
            if (value == int(info.param.shape)) return std::string(name) + std::to_string(info.index);
        return std::to_string(info.index);
    });

TEST(Mesh, FlatShapesFaceTheirDocumentedWay) {
    auto plane = Mesh::Plane(2, 2);
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, Vec3::Up());
    auto quad = Mesh::Quad(1, 1);
    for (const Vec3& n : quad->normals) EXPECT_EQ(n, Vec3::Back());
}

TEST(Mesh, RoundedBoxEdgesAreRoundAndFacesFlat) {
    auto mesh = Mesh::Generate(MeshShape::RoundedBox, {2, 2, 2}, 0.5f);
    bool sawDiagonal = false;
    for (size_t i = 0; i < mesh->vertexCount(); ++i) {
        const Vec3& p = mesh->positions[i];
        const Vec3& n = mesh->normals[i];
        // Every point lies at the radius from the inner box, along its normal.
        Vec3 core{std::clamp(p.x, -0.5f, 0.5f), std::clamp(p.y, -0.5f, 0.5f), std::clamp(p.z, -0.5f, 0.5f)};
        // The inner box reaches 1 - 0.5 = 0.5 each way. A point (1, 0.2, 0) on a flat face clamps
        // to (0.5, 0.2, 0), which is 0.5 away.
        ASSERT_NEAR(Vec3::Distance(p, core), 0.5f, 1e-4f);
        ASSERT_NEAR(Vec3::Distance(core + n * 0.5f, p), 0, 1e-4f);
        // Midway round an edge, x and y are both about 0.7; a plain box's normals have one
        // non-zero component and would not pass.
        if (std::fabs(n.x) > 0.3f && std::fabs(n.y) > 0.3f) sawDiagonal = true;
    }
    EXPECT_TRUE(sawDiagonal) << "the edges need in-between normals";
}

TEST(Mesh, PrimitivesAreSharedPerShapeAndSize) {
    // Pointers are compared, so equal means the same object. Both results are alive during the
    // comparison, which matters because a mesh nobody holds is let go.
    EXPECT_EQ(Mesh::Box(), Mesh::Box());
    EXPECT_EQ(Mesh::Get(MeshShape::Sphere, {1, 1, 1}), Mesh::Sphere(1));
    EXPECT_NE(Mesh::Box({1, 1, 1}), Mesh::Box({1, 2, 1}));
    EXPECT_NE(Mesh::RoundedBox({1, 1, 1}, 0.1f), Mesh::RoundedBox({1, 1, 1}, 0.2f));
    // The radius means nothing to other shapes, so it does not split their cache.
    EXPECT_EQ(Mesh::Get(MeshShape::Box, {1, 1, 1}, 0.3f), Mesh::Box());
    // One that nothing draws any more is let go (a finished course's sizes are not kept).
    std::weak_ptr<const Mesh> gone = Mesh::Box({3, 4, 5});
    // The only owner was the temporary in the statement above, gone at its end; asking again must
    // still give a mesh.
    EXPECT_TRUE(gone.expired());
    EXPECT_NE(Mesh::Box({3, 4, 5}), nullptr);
}

TEST(Mesh, NamedMeshesAreFoundByName) {
    auto custom = Mesh::Generate(MeshShape::Cone, {1, 1, 1});
    Mesh::Register("Test/Spike", custom);
    EXPECT_EQ(Mesh::Find("Test/Spike"), custom);
    EXPECT_EQ(Mesh::Find("Test/Nothing"), nullptr);
}

TEST(Mesh, BoundsFollowATransform) {
    Bounds b{{0, 0, 0}, {1, 2, 3}};
    // A quarter turn about y swaps the x and z extents, so {1, 2, 3} becomes {3, 2, 1}. The box
    // then spans x 7 to 13 and z -1 to 1, which leaves z 1.1 outside.
    Bounds t = b.Transformed(Mat4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {1, 1, 1}));
    EXPECT_NEAR(t.center.x, 10, 1e-5f);
    EXPECT_NEAR(t.extents.x, 3, 1e-5f);
    EXPECT_NEAR(t.extents.y, 2, 1e-5f);
    EXPECT_NEAR(t.extents.z, 1, 1e-5f);
    EXPECT_TRUE(t.Contains({12.9f, 1.9f, 0.9f}));
    EXPECT_FALSE(t.Contains({10, 0, 1.1f}));
}

}  // namespace
