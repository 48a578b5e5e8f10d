/*
 * Checks geometry, matrices and texture bytes purely on the CPU, with no graphics context. Meshes
 * are rebuilt for each check and walked as index triples, and their positions and normals are
 * compared with known sizes, winding and enclosed volume. The camera matrix is tested by sending
 * points at known offsets from the eye through it. Finely split meshes are held against the coarse
 * ones, and material patterns against a second build and their own wrap-around edges. The tests
 * share no state, so they can run in any order.
 */
#include "platform/render/meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/materials.h"

namespace hh::render {
namespace {

struct MeshCase {
    Primitive primitive;
    const char* name;
    Vec3 halfExtent;  // documented bounding box half-size
};

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, HasDocumentedSizeAndOutwardFacingTriangles) {
    const MeshCase& c = GetParam();
    const MeshData mesh = BuildPrimitiveMesh(c.primitive);
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    // The bounds start inside out, so the first vertex replaces both ends on each axis.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        EXPECT_NEAR(Length(v.normal), 1.0f, 1e-4f);
    }
    // The plane's half-height is 0, so for it both y checks demand a perfectly flat sheet within
    // the tolerance.
    const float tol = 1e-4f;
    EXPECT_NEAR(lo.x, -c.halfExtent.x, tol); EXPECT_NEAR(hi.x, c.halfExtent.x, tol);
    EXPECT_NEAR(lo.y, -c.halfExtent.y, tol); EXPECT_NEAR(hi.y, c.halfExtent.y, tol);
    EXPECT_NEAR(lo.z, -c.halfExtent.z, tol); EXPECT_NEAR(hi.z, c.halfExtent.z, tol);

    // Back-face culling keeps only counter-clockwise triangles: each one's geometric normal must
    // agree with the normals its vertices carry, and none may be degenerate.
    int wrong = 0, degenerate = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        // A failed ASSERT leaves the test, so the lookups below cannot index past the vertex
        // array.
        for (int k = 0; k < 3; ++k) ASSERT_LT(mesh.indices[t + k], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[t]];
        const MeshVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const MeshVertex& d = mesh.vertices[mesh.indices[t + 2]];
        Vec3 n = Cross(b.position - a.position, d.position - a.position);
        // The cross product's length is twice the triangle's area. A sliver has no reliable
        // direction, so it is counted here and kept out of the winding check.
        if (Length(n) < 1e-7f) { ++degenerate; continue; }
        // The three normals are summed because on a curved shape each vertex carries its own; the
        // sum points roughly along the middle of the triangle.
        if (Dot(n, a.normal + b.normal + d.normal) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(degenerate, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshTest,
    ::testing::Values(MeshCase{Primitive::Box, "box", {0.5f, 0.5f, 0.5f}},
                      MeshCase{Primitive::Plane, "plane", {0.5f, 0.0f, 0.5f}},
                      MeshCase{Primitive::Sphere, "sphere", {0.5f, 0.5f, 0.5f}},
                      MeshCase{Primitive::Cylinder, "cylinder", {0.5f, 1.0f, 0.5f}},
                      MeshCase{Primitive::Capsule, "capsule", {0.5f, 1.0f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, ClosedSolidsEncloseTheirVolume) {
    // Divergence theorem: a closed, consistently outward surface encloses sum(p0 . (p1 x p2)) / 6;
    // a hole or an inward triangle pulls it away from the analytic volume.
    const double pi = 3.14159265358979;
    // With radius 0.5 the sphere holds about 0.524 and the cylinder, 2 high, about 1.571. The
    // capsule is a cylinder 1 high plus one whole sphere, about 1.309. The plane is left out
    // because it encloses nothing.
    const struct { Primitive primitive; const char* name; double volume; } solids[] = {
        {Primitive::Box, "box", 1.0},
        {Primitive::Sphere, "sphere", 4.0 / 3.0 * pi * 0.125},
        {Primitive::Cylinder, "cylinder", pi * 0.25 * 2},
        {Primitive::Capsule, "capsule", pi * 0.25 * 1 + 4.0 / 3.0 * pi * 0.125},
    };
    for (const auto& c : solids) {
        const MeshData mesh = BuildPrimitiveMesh(c.primitive);
        double volume = 0;
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            Vec3 p0 = mesh.vertices[mesh.indices[t]].position, p1 = mesh.vertices[mesh.indices[t + 1]].position,
                 p2 = mesh.vertices[mesh.indices[t + 2]].position;
            // Each term is the signed volume of the tetrahedron between the triangle and the
            // origin. A unit box face has area 1 at distance 0.5 and so adds 1/6, and six faces
            // make 1.
            volume += Dot(p0, Cross(p1, p2)) / 6.0;
        }
        EXPECT_NEAR(volume, c.volume, c.volume * 0.03) << c.name;  // tessellation loses a little
    }
}

TEST(PlaneMesh, FacesUp) {
    for (const MeshVertex& v : BuildPrimitiveMesh(Primitive::Plane).vertices) {
        EXPECT_EQ(v.position.y, 0.0f);
        EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
    }
}

// Eye-space image of a world point under the camera's view matrix.
Vec3 ToEye(Vec3 eye, Quat q, Vec3 world) { return CameraViewMatrix(eye, q).TransformPoint(world); }

TEST(CameraViewMatrix, MapsForwardToMinusZAndUpToPlusY) {
    struct Case { Vec3 eye; Vec3 euler; };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{2, 1.5f, -3}, {0, 90, 0}}, {{-1, 0.2f, 4}, {30, -45, 0}},
                          {{0.5f, 1, 0.5f}, {-80, 200, 10}}};
    for (const Case& c : cases) {
        Quat q = Quat::Euler(c.euler);
        // Eye space looks down -Z, so a point 3 units ahead must land at z = -3 whatever the eye's
        // position and rotation.
        Vec3 ahead = ToEye(c.eye, q, c.eye + q * Vec3{0, 0, 1} * 3.0f);
        EXPECT_NEAR(ahead.x, 0, 1e-4f); EXPECT_NEAR(ahead.y, 0, 1e-4f); EXPECT_NEAR(ahead.z, -3, 1e-4f);
        Vec3 above = ToEye(c.eye, q, c.eye + q * Vec3{0, 1, 0} * 2.0f);
        EXPECT_NEAR(above.x, 0, 1e-4f); EXPECT_NEAR(above.y, 2, 1e-4f); EXPECT_NEAR(above.z, 0, 1e-4f);
        // Looking along +Z with +Y up, +X is on the right.
        Vec3 right = ToEye(c.eye, q, c.eye + q * Vec3{1, 0, 0});
        EXPECT_NEAR(right.x, 1, 1e-4f);
        // The shared math's view matrix agrees.
        Mat4 mine = CameraViewMatrix(c.eye, q), shared = Mat4::View(c.eye, q);
        // All 16 elements are compared in place, so the two matrices must also agree on storage
        // order.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(mine.m[i], shared.m[i], 1e-5f) << "element " << i;
    }
}

}  // namespace
}  // namespace hh::render

namespace hh::render {
namespace {

TEST(FineMesh, SameShapeAsThePrimitiveSplitIntoCells) {
    for (Primitive p : {Primitive::Box, Primitive::Plane}) {
        // Splitting a face into 4 x 4 cells multiplies its triangles by 16, so a face of 2
        // triangles becomes 32.
        const MeshData coarse = BuildPrimitiveMesh(p), fine = BuildFineMesh(p, 4);
        EXPECT_EQ(fine.indices.size(), coarse.indices.size() * 16) << "4 x 4 quads for every face";
        // Starting at 1 and -1 is enough here, because a unit shape around the origin stays within
        // 0.5 and replaces both.
        Vec3 lo{1, 1, 1}, hi{-1, -1, -1};
        for (const MeshVertex& v : fine.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            // Every vertex lies on the face its normal names.
            EXPECT_NEAR(Dot(v.position, v.normal), p == Primitive::Box ? 0.5f : 0.0f, 1e-5f);
        }
        EXPECT_NEAR(hi.x - lo.x, 1, 1e-5f);
        EXPECT_NEAR(hi.z - lo.z, 1, 1e-5f);
        for (size_t i = 0; i + 2 < fine.indices.size(); i += 3) {
            // Counter-clockwise seen from outside, like the coarse mesh.
            const Vec3 a = fine.vertices[fine.indices[i]].position, b = fine.vertices[fine.indices[i + 1]].position,
                       c = fine.vertices[fine.indices[i + 2]].position;
            // One vertex normal is enough, since these faces are flat.
            EXPECT_GT(Dot(Cross(b - a, c - a), fine.vertices[fine.indices[i]].normal), 0);
        }
    }
}

TEST(MaterialTexels, EveryPatternTilesWithoutASeamAndIsRepeatable) {
    const int n = 64;
    for (int m = 1; m < kMaterialCount; ++m) {
        const auto material = static_cast<Material>(m);
        SCOPED_TRACE(MaterialName(material));
        const std::vector<uint8_t> t = BuildMaterialTexels(material, n);
        ASSERT_EQ(t.size(), size_t(n) * n * 4);
        // A second build must match byte for byte, so a pattern may not depend on random state or
        // on earlier calls.
        EXPECT_EQ(t, BuildMaterialTexels(material, n));
        // Across the wrap (last column to first, last row to first) the pattern changes no more
        // than between neighbours inside it.
        auto at = [&](int x, int y) { return int(t[(size_t(y) * n + size_t(x)) * 4 + 1]); };
        double insideX = 0, insideY = 0, wrapX = 0, wrapY = 0;
        for (int k = 0; k < n; ++k) {
            for (int j = 1; j < n; ++j) {
                insideX += std::abs(at(j, k) - at(j - 1, k));
                insideY += std::abs(at(k, j) - at(k, j - 1));
            }
            wrapX += std::abs(at(0, k) - at(n - 1, k));
            wrapY += std::abs(at(k, 0) - at(k, n - 1));
        }
        // The inside sums cover n lines of n - 1 steps, the wrap sums n lines of one step.
        // Dividing by n - 1 puts both on the same scale.
        insideX /= double(n - 1);
        insideY /= double(n - 1);
        // The added n * 2 allows 2 levels per line, 128 in all for n = 64, so a nearly flat
        // pattern is not failed for tiny differences.
        EXPECT_LE(wrapX, insideX * 3 + n * 2) << "no seam where the texture repeats sideways";
        EXPECT_LE(wrapY, insideY * 3 + n * 2) << "nor upwards";
    }
    const std::vector<uint8_t> plain = BuildMaterialTexels(Material::Plain, 16);
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(), [](uint8_t b) { return b == 255; }));
}

}  // namespace
}  // namespace hh::render
