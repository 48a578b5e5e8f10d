// CPU-side geometry of the renderer's unit primitives (see Primitive in renderer.h for sizes).
// Triangles wind counter-clockwise seen from outside; normals point outwards.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"

namespace hh::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangle list
};

// Builds the unit mesh of `primitive`.
MeshData BuildPrimitiveMesh(Primitive primitive);
// The box or plane with every face split into `cells` x `cells` quads (1..32), the same shape
// and winding; other primitives as BuildPrimitiveMesh gives them. Light worked out per vertex
// needs corners closer together than a room's width.
MeshData BuildFineMesh(Primitive primitive, int cells);

}  // namespace hh::render
