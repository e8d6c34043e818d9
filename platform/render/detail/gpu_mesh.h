// Meshes in GL buffers: the primitives cached per (mesh, size), and the layout shared with the
// instance buffer (rows of the model matrix, colour, texture scale and offset per instance).
#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "gl.h"
#include "mesh_builder.h"

namespace bw::render::detail {

// One instance as the lit and depth shaders read it.
struct InstanceData {
    float row0[4], row1[4], row2[4];  // model matrix rows (world = rows * (p, 1))
    float color[4];                   // tint, display colour
    float uv[4];                      // texture scale xy, offset zw
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    Vec3 centre;       // of the bounds, m (mesh space)
    float radius = 0;  // bounding sphere about centre, m
    Vec3 boundsMin, boundsMax;

    void upload(const MeshData& data);
    void release();
    // Points the instance attributes (4..8) of this mesh's vertex array at `offset` bytes into the
    // instance buffer (which must be bound to GL_ARRAY_BUFFER).
    void bindInstances(size_t offset) const;
};

class MeshCache {
public:
    ~MeshCache();
    // The id of the mesh for (kind, size, coarse); builds and uploads it the first time. Kinds without
    // a coarse version give the detailed one's id.
    int get(MeshKind kind, Vec3 size, bool coarse = false);
    const GpuMesh& gpu(int id) const { return entries_[static_cast<size_t>(id)].gpu; }
    const MeshData& cpu(int id) const { return entries_[static_cast<size_t>(id)].cpu; }
    // The id of the far version of (kind, size) for an outline `error` (m, see buildFarMesh);
    // builds and uploads it the first time.
    int far(MeshKind kind, Vec3 size, float error);
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        MeshData cpu;  // kept for static batches
        GpuMesh gpu;
    };
    std::vector<Entry> entries_;
    std::unordered_map<uint64_t, int> index_;
    std::map<std::pair<uint64_t, uint32_t>, int> farIndex_;  // by (kind and size, error's bits)
    int add(MeshData data);
};

}  // namespace bw::render::detail
