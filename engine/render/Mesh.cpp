#include "engine/render/Mesh.hpp"

#include <cmath>
#include <map>
#include <tuple>

namespace engine {

const EnumInfo& EnumTraits<MeshShape>::Info() {
    static const EnumInfo info{"MeshShape",
                               {{"Box", int(MeshShape::Box)},
                                {"RoundedBox", int(MeshShape::RoundedBox)},
                                {"Sphere", int(MeshShape::Sphere)},
                                {"Capsule", int(MeshShape::Capsule)},
                                {"Cylinder", int(MeshShape::Cylinder)},
                                {"Cone", int(MeshShape::Cone)},
                                {"Plane", int(MeshShape::Plane)},
                                {"Quad", int(MeshShape::Quad)}}};
    return info;
}

void Mesh::MarkChanged() {
    ++version_;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex and not from zero, which would stretch the box to the origin for a
    // mesh that lies away from it.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = Vec3::Min(lo, p);
        hi = Vec3::Max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

namespace {

constexpr int kRoundSegments = 24;  // around the y axis
constexpr int kCapRings = 8;        // per hemisphere
constexpr int kCornerSteps = 2;     // per half corner of a rounded box (4 facets a quarter turn)

// Appends vertices and triangles; each triangle is wound so that its face agrees with its
// vertices' normals, which keeps every generator free of winding mistakes.
struct Builder {
    Mesh& m;
    uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        m.positions.push_back(p);
        m.normals.push_back(n.Normalized());
        m.uvs.push_back(uv);
        return uint32_t(m.positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& p = m.positions;
        Vec3 face = Vec3::Cross(p[b] - p[a], p[c] - p[a]);
        // The cross product's length is twice the triangle's area, so this drops triangles whose
        // corners coincide, such as those in a sphere's first and last rows.
        if (face.SqrLength() < 1e-14f) return;  // degenerate (a pole or an apex)
        Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        // Swapping two corners reverses the face, so callers may pass corners in either turning
        // direction, but their vertex normals must already point outwards.
        if (Vec3::Dot(face, avg) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The corners must follow the outline in order, because the quad is split along the
        // diagonal from a to c.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Quads between consecutive rows of `cols` vertices starting at `first`.
    void Grid(uint32_t first, int rows, int cols) {
        for (int r = 0; r + 1 < rows; ++r)
            for (int c = 0; c + 1 < cols; ++c) {
                // Vertices are stored row by row. With first 0 and 25 columns, the first cell
                // joins 0, 1, 26 and 25.
                uint32_t i = first + uint32_t(r * cols + c);
                Quad(i, i + 1, i + uint32_t(cols) + 1, i + uint32_t(cols));
            }
    }
};

// One ring of a surface of revolution around y: radius and height, the outward normal in the
// (radial, y) plane, and the texture row.
struct ProfilePoint {
    float radius, y, normalRadial, normalY, v;
};

// Revolves a profile around y; kx and kz stretch it into an elliptical cross section.
void Lathe(Builder& b, const std::vector<ProfilePoint>& profile, float kx, float kz) {
    uint32_t first = uint32_t(b.m.positions.size());
    for (const ProfilePoint& pp : profile)
        for (int j = 0; j <= kRoundSegments; ++j) {
            // j includes kRoundSegments, so a ring has 25 vertices and its last one repeats the
            // first position with u = 1 instead of 0. Without that seam vertex the last segment
            // would squeeze the whole texture backwards into one strip.
            float phi = 2.0f * kPi * float(j) / kRoundSegments;
            float c = std::cos(phi), s = std::sin(phi);
            Vec3 p{pp.radius * c * kx, pp.y, pp.radius * s * kz};
            // Normals are divided by the stretch that positions are multiplied by, which keeps
            // them perpendicular to the stretched surface. With kx = 2 and kz = 1 at 45 degrees,
            // the position leans towards x but the normal (0.35, 0.71) leans towards z. Vertex
            // restores unit length.
            Vec3 n{pp.normalRadial * c / kx, pp.normalY, pp.normalRadial * s / kz};
            b.Vertex(p, n, {float(j) / kRoundSegments, pp.v});
        }
    b.Grid(first, int(profile.size()), kRoundSegments + 1);
}

// A flat disc of radius 0.5 (stretched by kx, kz) at height y, facing up or down.
void Disc(Builder& b, float y, bool up, float kx, float kz) {
    Vec3 n = up ? Vec3::Up() : Vec3::Down();
    uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= kRoundSegments; ++j) {
        float phi = 2.0f * kPi * float(j) / kRoundSegments;
        float c = std::cos(phi), s = std::sin(phi);
        b.Vertex({0.5f * c * kx, y, 0.5f * s * kz}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // Rim vertex j sits at centre + 1 + j. The last triangle uses centre + 24 and centre + 25, the
    // doubled seam vertex, so the fan closes without wrapping the index.
    for (int j = 0; j < kRoundSegments; ++j) b.Triangle(centre, centre + 1 + j, centre + 2 + j);
}

// Makes a size usable as a divisor: the sign is dropped and zero becomes 1e-6.
float Safe(float v) { return std::max(std::fabs(v), 1e-6f); }

void BuildSphere(Builder& b, const Vec3& size) {
    std::vector<ProfilePoint> profile;
    const int rings = 2 * kCapRings;
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * float(i) / rings;
        float sn = std::sin(theta), cs = std::cos(theta);
        // The profile has unit diameter across, because Lathe applies x and z, but carries the
        // full height itself. The normal's y is therefore divided by size.y here, as Lathe divides
        // the radial part. Theta runs from the top pole, v = 1, to the bottom, v = 0.
        profile.push_back({0.5f * sn, 0.5f * cs * size.y, sn, cs / Safe(size.y), 1.0f - float(i) / rings});
    }
    Lathe(b, profile, Safe(size.x), Safe(size.z));
}

void BuildCapsule(Builder& b, const Vec3& size) {
    float d = std::min(Safe(size.x), Safe(size.z));
    float r = d * 0.5f;
    // The height can't go below the diameter, which keeps the cap centres from crossing. Size (1,
    // 2, 1) gives r = 0.5 and centre = 0.5; size (1, 0.5, 1) gives height 1 and centre 0, a
    // sphere.
    float height = std::max(size.y, d);
    float centre = height * 0.5f - r;
    std::vector<ProfilePoint> profile;
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i <= kCapRings; ++i) {
            // The first half sweeps theta from 0 to 90 degrees and the second from 90 to 180. Both
            // include the 90 degree ring, one at +centre and one at -centre, and the grid row
            // between these two rings forms the straight wall.
            float theta = 0.5f * kPi * (float(i) / kCapRings + float(half));
            float sn = std::sin(theta), cs = std::cos(theta);
            float y = (half == 0 ? centre : -centre) + r * cs;
            profile.push_back({r * sn, y, sn, cs, (y + height * 0.5f) / height});
        }
    Lathe(b, profile, size.x / d * 1.0f, size.z / d * 1.0f);
}

void BuildCylinder(Builder& b, const Vec3& size) {
    float h = size.y * 0.5f;
    // The wall and the discs have separate rim vertices, so the normals aren't averaged and the
    // edge stays sharp.
    Lathe(b, {{0.5f, h, 1, 0, 1}, {0.5f, -h, 1, 0, 0}}, Safe(size.x), Safe(size.z));
    Disc(b, h, true, size.x, size.z);
    Disc(b, -h, false, size.x, size.z);
}

void BuildCone(Builder& b, const Vec3& size) {
    float h = size.y * 0.5f;
    // The slope's normal for a unit-diameter cone of this height.
    float len = std::sqrt(size.y * size.y + 0.25f);
    // The slope goes 0.5 inwards over size.y upwards, so its normal is (size.y, 0.5) scaled to
    // unit length. Height 1 gives about (0.89, 0.45). Lathe then adjusts the radial part for the
    // real width.
    float nr = size.y / len, ny = 0.5f / len;
    Lathe(b, {{0.5f, -h, nr, ny, 0}, {0.0f, h, nr, ny, 1}}, Safe(size.x), Safe(size.z));
    Disc(b, -h, false, size.x, size.z);
}

void BuildFace(Builder& b, const Vec3& half, int axis, float sign, const std::vector<float>& cu,
               const std::vector<float>& cv, float radius) {
    // The face's two in-plane axes follow in cyclic order: for axis 1 (y), u is 2 (z) and v is 0
    // (x). BuildBox uses the same formula, so cu and cv must belong to these axes.
    int u = (axis + 1) % 3, v = (axis + 2) % 3;
    Vec3 inner{half.x - radius, half.y - radius, half.z - radius};
    uint32_t first = uint32_t(b.m.positions.size());
    for (float y : cv)
        for (float x : cu) {
            Vec3 p;
            p[axis] = sign * half[axis];
            p[u] = x;
            p[v] = y;
            Vec3 n;
            n[axis] = sign;
            if (radius > 0) {
                // Pull the point onto the rounded surface around the inner box.
                Vec3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                          std::clamp(p.z, -inner.z, inner.z)};
                // The point lies a full radius outside the inner box along the face axis, so the
                // difference isn't zero. For half 0.5 and radius 0.15, the face point (0.5, 0.5,
                // 0) has core (0.35, 0.35, 0) and lands at about (0.456, 0.456, 0). The
                // neighbouring face computes the same position and normal there, so the shading
                // joins smoothly.
                n = (p - core).Normalized();
                p = core + n * radius;
            }
            b.Vertex(p, n, {(x + half[u]) / Safe(2 * half[u]), (y + half[v]) / Safe(2 * half[v])});
        }
    b.Grid(first, int(cv.size()), int(cu.size()));
}

// Grid coordinates along one side: the flat middle, and at each end a quarter arc's half sampled
// at even angles (tan spacing), so that the rounded edges get even facets.
std::vector<float> EdgeCoordinates(float half, float radius) {
    std::vector<float> out;
    float inner = half - radius;
    if (radius <= 0) return {-half, half};
    for (int k = kCornerSteps; k >= 0; --k)
        out.push_back(-inner - radius * std::tan(0.25f * kPi * float(k) / kCornerSteps));
    // Skips k = 0 when there is no flat middle, since the first loop has already added that
    // coordinate. Half 0.5 with radius 0.15 gives -0.5, -0.412, -0.35, 0.35, 0.412, 0.5; with
    // radius 0.5 the middle is a single 0.
    for (int k = inner > 1e-6f ? 0 : 1; k <= kCornerSteps; ++k)
        out.push_back(inner + radius * std::tan(0.25f * kPi * float(k) / kCornerSteps));
    return out;
}

void BuildBox(Builder& b, const Vec3& size, float radius) {
    Vec3 half = size * 0.5f;
    // A radius above half the smallest side would turn the inner box inside out. A box of 1 x 1 x
    // 0.2 with radius 0.15 gets 0.1.
    radius = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        auto cu = EdgeCoordinates(half[u], radius), cv = EdgeCoordinates(half[v], radius);
        BuildFace(b, half, axis, 1, cu, cv, radius);
        BuildFace(b, half, axis, -1, cu, cv, radius);
    }
}

void BuildFlat(Builder& b, const Vec3& a, const Vec3& bx, const Vec3& by, const Vec3& n) {
    uint32_t i0 = b.Vertex(a, n, {0, 0});
    uint32_t i1 = b.Vertex(a + bx, n, {1, 0});
    uint32_t i2 = b.Vertex(a + bx + by, n, {1, 1});
    uint32_t i3 = b.Vertex(a + by, n, {0, 1});
    // One-sided: the winding follows n, whichever way bx and by turn.
    b.Quad(i0, i1, i2, i3);
}

const char* ShapeName(MeshShape s) {
    for (auto& [name, value] : EnumTraits<MeshShape>::Info().values)
        if (value == int(s)) return name;
    return "Mesh";
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Generate(MeshShape shape, const Vec3& size, float radius) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = ShapeName(shape);
    Builder b{*mesh};
    switch (shape) {
        case MeshShape::Box: BuildBox(b, size, 0); break;
        case MeshShape::RoundedBox: BuildBox(b, size, radius); break;
        case MeshShape::Sphere: BuildSphere(b, size); break;
        case MeshShape::Capsule: BuildCapsule(b, size); break;
        case MeshShape::Cylinder: BuildCylinder(b, size); break;
        case MeshShape::Cone: BuildCone(b, size); break;
        case MeshShape::Plane:
            BuildFlat(b, {-size.x * 0.5f, 0, -size.z * 0.5f}, {size.x, 0, 0}, {0, 0, size.z}, Vec3::Up());
            break;
        case MeshShape::Quad:
            BuildFlat(b, {-size.x * 0.5f, -size.y * 0.5f, 0}, {size.x, 0, 0}, {0, size.y, 0}, Vec3::Back());
            break;
    }
    // Has to come after the builders, because the bounds are taken from the finished positions.
    mesh->MarkChanged();
    return mesh;
}

namespace {
using Key = std::tuple<int, float, float, float, float>;
// The primitives alive, by shape and size: shared while something draws them, let go (and the
// driver's copy with them) once nothing does, so a session does not keep every course's sizes.
std::map<Key, std::weak_ptr<const Mesh>>& Cache() {
    static std::map<Key, std::weak_ptr<const Mesh>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Named() {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> named;
    return named;
}
}  // namespace

std::shared_ptr<const Mesh> Mesh::Get(MeshShape shape, const Vec3& size, float radius) {
    if (shape != MeshShape::RoundedBox) radius = 0;
    Key key{int(shape), size.x, size.y, size.z, radius};
    auto& slot = Cache()[key];
    std::shared_ptr<const Mesh> mesh = slot.lock();
    if (!mesh) {
        mesh = Generate(shape, size, radius);
        slot = mesh;
    }
    return mesh;
}

void Mesh::Register(const std::string& name, std::shared_ptr<const Mesh> mesh) { Named()[name] = std::move(mesh); }

std::shared_ptr<const Mesh> Mesh::Find(std::string_view name) {
    auto it = Named().find(name);
    return it == Named().end() ? nullptr : it->second;
}

}  // namespace engine
