// Vertex data of the primitive meshes, built on the CPU (no GL): tests read it headless, the
// renderer uploads it and merges it into static batches.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/render.h"

namespace bw::render::detail {

struct MeshVertex {
    float px, py, pz;  // m
    float nx, ny, nz;  // unit normal
    float u, v;        // texture repeats, before textureScale
    uint32_t rgba;     // 0xAABBGGRR
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles; seen from outside, (b - a) x (c - a) points along the normal
    Vec3 boundsMin, boundsMax;      // m
};

// A primitive centred on the origin, filling `size` (m): box, roundedBox, cylinder, sphere and
// capsule along y; plane in xz at y = 0; wedge rising from zero height at -z to full height at +z.
// Round shapes get more segments the bigger they are; `coarse` asks for the fewest (far away, and
// for shadows).
MeshData buildMesh(MeshKind kind, Vec3 size, bool coarse = false);
// The far version of a primitive, for scenery so far away that `error` (m, in the mesh's own
// units) is under a pixel: round shapes with the fewest segments that stray no more than
// `error` from the true shape (so no more from the coarse version either), a rounded box whose
// bevels are that small as a plain box, and a box thinner than `error` along one axis as its two
// broad faces only. What cannot be left out stays as in the coarse version.
MeshData buildFarMesh(MeshKind kind, Vec3 size, float error);
// Whether the coarse version of a kind differs from the detailed one (boxes, planes and wedges
// have nothing to leave out).
bool hasCoarseVersion(MeshKind kind);

}  // namespace bw::render::detail
