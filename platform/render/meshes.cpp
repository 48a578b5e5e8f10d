#include "platform/render/meshes.h"

#include <algorithm>
#include <cmath>

namespace hh::render {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// A point of a surface of revolution about Y: distance from the axis, height, and the outward
// normal's radial and vertical parts.
struct ProfilePoint {
    float radius, y, normalRadial, normalY;
};

void AddQuadFace(MeshData& mesh, Vec3 n, Vec3 u, Vec3 v, Vec3 centre) {
    // u x v == n, so (-u-v), (+u-v), (+u+v), (-u+v) runs counter-clockwise seen from outside.
    auto base = static_cast<uint16_t>(mesh.vertices.size());
    const float s[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& c : s) mesh.vertices.push_back({centre + u * c[0] + v * c[1], n});
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(static_cast<uint16_t>(base + i));
}

// A face split into `cells` x `cells` quads, for light worked out at the corners.
void AddGridFace(MeshData& mesh, Vec3 n, Vec3 u, Vec3 v, Vec3 centre, int cells) {
    auto base = static_cast<uint16_t>(mesh.vertices.size());
    const int side = cells + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float a = float(i) / float(cells) - 0.5f, b = float(j) / float(cells) - 0.5f;
            mesh.vertices.push_back({centre + u * a + v * b, n});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            auto k = static_cast<uint16_t>(base + j * side + i);
            auto r = static_cast<uint16_t>(k + 1), up = static_cast<uint16_t>(k + side), ur = static_cast<uint16_t>(up + 1);
            mesh.indices.insert(mesh.indices.end(), {k, r, ur, k, ur, up});
        }
}

// Revolves a top-to-bottom profile around Y. Consecutive points at the same position (a crease
// where only the normal changes) start a new band without a zero-height strip between them.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int slices) {
    MeshData mesh;
    const int columns = slices + 1;  // the seam column is duplicated so it can be split cleanly
    for (const ProfilePoint& p : profile) {
        for (int j = 0; j < columns; ++j) {
            float a = 2 * kPi * static_cast<float>(j % slices) / static_cast<float>(slices);
            float s = std::sin(a), c = std::cos(a);
            mesh.vertices.push_back({{p.radius * s, p.y, p.radius * c}, Normalize(Vec3{p.normalRadial * s, p.normalY, p.normalRadial * c})});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        if (profile[i].radius == profile[i + 1].radius && profile[i].y == profile[i + 1].y) continue;
        for (int j = 0; j < slices; ++j) {
            // Angle grows towards +X from +Z, so seen from outside a=top-left, b=bottom-left,
            // c=bottom-right, d=top-right: (a,b,c) and (a,c,d) are counter-clockwise.
            auto a = static_cast<uint16_t>(i * columns + j), d = static_cast<uint16_t>(a + 1);
            auto b = static_cast<uint16_t>(a + columns), c = static_cast<uint16_t>(b + 1);
            bool topPole = profile[i].radius == 0, bottomPole = profile[i + 1].radius == 0;
            // At a pole one of the two triangles has collapsed to a line: leave it out.
            if (!bottomPole) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (!topPole) mesh.indices.insert(mesh.indices.end(), {a, c, d});
        }
    }
    return mesh;
}

// Quarter-circle arc from latitude `fromDeg` to `toDeg` (degrees, 90 = top) of radius 0.5 around
// height `centreY`.
void AddArc(std::vector<ProfilePoint>& profile, float centreY, float fromDeg, float toDeg, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float lat = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps)) * kDegToRad;
        float c = std::cos(lat), s = std::sin(lat);
        if (std::fabs(c) < 1e-6f) c = 0;  // exact poles, so the lathe sees them as poles
        profile.push_back({0.5f * c, centreY + 0.5f * s, c, s});
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(Primitive primitive) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    switch (primitive) {
        case Primitive::Box: {
            MeshData mesh;
            AddQuadFace(mesh, x, y, z, x * 0.5f);
            AddQuadFace(mesh, -x, z, y, x * -0.5f);
            AddQuadFace(mesh, y, z, x, y * 0.5f);
            AddQuadFace(mesh, -y, x, z, y * -0.5f);
            AddQuadFace(mesh, z, x, y, z * 0.5f);
            AddQuadFace(mesh, -z, y, x, z * -0.5f);
            return mesh;
        }
        case Primitive::Plane: {
            MeshData mesh;
            AddQuadFace(mesh, y, z, x, {});
            return mesh;
        }
        case Primitive::Sphere: {
            std::vector<ProfilePoint> profile;
            AddArc(profile, 0, 90, -90, 16);
            return Lathe(profile, 24);
        }
        case Primitive::Cylinder: {
            std::vector<ProfilePoint> profile = {
                {0, 1, 0, 1}, {0.5f, 1, 0, 1},        // top cap
                {0.5f, 1, 1, 0}, {0.5f, -1, 1, 0},     // side
                {0.5f, -1, 0, -1}, {0, -1, 0, -1},     // bottom cap
            };
            return Lathe(profile, 24);
        }
        case Primitive::Capsule: {
            std::vector<ProfilePoint> profile;
            AddArc(profile, 0.5f, 90, 0, 8);
            AddArc(profile, -0.5f, 0, -90, 8);
            return Lathe(profile, 24);
        }
    }
    return {};
}

MeshData BuildFineMesh(Primitive primitive, int cells) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    cells = std::clamp(cells, 1, 32);
    MeshData mesh;
    if (primitive == Primitive::Box) {
        AddGridFace(mesh, x, y, z, x * 0.5f, cells);
        AddGridFace(mesh, -x, z, y, x * -0.5f, cells);
        AddGridFace(mesh, y, z, x, y * 0.5f, cells);
        AddGridFace(mesh, -y, x, z, y * -0.5f, cells);
        AddGridFace(mesh, z, x, y, z * 0.5f, cells);
        AddGridFace(mesh, -z, y, x, z * -0.5f, cells);
        return mesh;
    }
    if (primitive == Primitive::Plane) {
        AddGridFace(mesh, y, z, x, {}, cells);
        return mesh;
    }
    return BuildPrimitiveMesh(primitive);
}

}  // namespace hh::render
