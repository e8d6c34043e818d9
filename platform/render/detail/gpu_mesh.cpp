/*
 * Builds each primitive once, uploads it, and hands out integer ids for it. MeshCache turns a
 * request into a key, and only on a miss does it build the mesh, upload it and append an entry;
 * ids are positions in that list and stay valid because nothing is removed before the destructor.
 * GpuMesh records the vertex layout in its vertex array, while the instance attributes get their
 * source later through bindInstances.
 */
#include "gpu_mesh.h"

#include <bit>
#include <cmath>
#include <cstddef>

namespace bw::render::detail {

namespace {
const void* at(size_t offset) { return reinterpret_cast<const void*>(offset); }

// Sizes are keyed to the millimetre.
uint64_t keyOf(MeshKind kind, Vec3 s, bool coarse) {
    auto q = [](float v) { return static_cast<uint64_t>(std::lround(std::fabs(v) * 1000.0f)) & 0xfffffu; };
    // Three bits of kind, one of coarse, twenty per axis: 2.5 m becomes 2500, and an axis holds up
    // to 1048.575 m. Sizes that round to the same millimetre share the mesh built for the first.
    return (static_cast<uint64_t>(kind) << 61) | (static_cast<uint64_t>(coarse) << 60) | (q(s.x) << 40) |
           (q(s.y) << 20) | q(s.z);
}
}  // namespace

void GpuMesh::upload(const MeshData& data) {
    if (!vao) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already and unbound before
    // another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(MeshVertex, rgba)));
    // Enabled here without a source: bindInstances must run before the first draw. Divisor 1
    // advances them per instance.
    for (GLuint a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(data.indices.size());
    boundsMin = data.boundsMin;
    boundsMax = data.boundsMax;
    centre = (boundsMin + boundsMax) * 0.5f;
    // Half the diagonal: bounds of 2 x 2 x 1 m give 1.5 m.
    radius = (boundsMax - boundsMin).length() * 0.5f;
}

// This mesh's vertex array must be bound too. An instance is twenty floats, so the tenth after the
// first starts at byte 800.
void GpuMesh::bindInstances(size_t offset) const {
    const GLsizei stride = sizeof(InstanceData);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, row0)));
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, row1)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, row2)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(offset + offsetof(InstanceData, uv)));
}

void GpuMesh::release() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    // Zeroed names make a second release harmless and let upload create new ones.
    vao = vbo = ibo = 0;
    indexCount = 0;
}

int MeshCache::far(MeshKind kind, Vec3 size, float error) {
    // The error is keyed by its exact bits, not rounded like the size.
    std::pair<uint64_t, uint32_t> key{keyOf(kind, size, false), std::bit_cast<uint32_t>(error)};
    auto it = farIndex_.find(key);
    if (it != farIndex_.end()) return it->second;
    int id = add(buildFarMesh(kind, size, error));
    farIndex_.emplace(key, id);
    return id;
}

int MeshCache::add(MeshData data) {
    Entry e;
    e.cpu = std::move(data);
    e.gpu.upload(e.cpu);
    // Growth may move the entries, so references from gpu() or cpu() do not outlast an add; ids
    // do.
    entries_.push_back(std::move(e));
    return static_cast<int>(entries_.size() - 1);
}

MeshCache::~MeshCache() {
    for (auto& e : entries_) e.gpu.release();
}

int MeshCache::get(MeshKind kind, Vec3 size, bool coarse) {
    // Cleared before the key is made, so both requests find one entry.
    coarse = coarse && hasCoarseVersion(kind);
    uint64_t key = keyOf(kind, size, coarse);
    auto it = index_.find(key);
    if (it != index_.end()) return it->second;
    int id = add(buildMesh(kind, size, coarse));
    index_.emplace(key, id);
    return id;
}

}  // namespace bw::render::detail
