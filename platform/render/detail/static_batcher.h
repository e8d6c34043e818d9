// Static renderers merged into a few meshes: one per (texture, shadow flags, 40 m cell), with the
// world placement, colour and texture scale baked into the vertices; each in a detailed, a coarse
// and a far version.
#pragma once

#include <vector>

#include "draw_lists.h"
#include "gpu_mesh.h"

namespace bw::render::detail {

class StaticBatcher {
public:
    struct Batch {
        GpuMesh mesh;
        GpuMesh coarse;  // the same with coarse round shapes: far away, and for shadows
        GpuMesh far;     // fewer segments still, bevels and slivers left out: beyond farDistance()
        TextureKind texture = TextureKind::None;
        bool castShadows = true;
        bool receiveShadows = true;
        Vec3 boundsMin, boundsMax;  // world, m
        Vec3 centre;                // world, m
        float radius = 0;           // bounding sphere, m
        int triangles = 0;
    };

    StaticBatcher();
    ~StaticBatcher();
    // Rebuilds the batches when the world's static set changed, or a batched renderer moved (that
    // one is drawn on its own from then on). Needs the renderers' mesh ids resolved.
    void update(RenderWorld& world, MeshCache& meshes);
    const std::vector<Batch>& batches() const { return batches_; }
    // The version to draw with, for a batch whose nearest point is lodAt's `distance`.
    static const GpuMesh& mesh(const Batch& b, Lod lod) {
        return lod == Lod::Far ? b.far : lod == Lod::Coarse ? b.coarse : b.mesh;
    }
    // Changes whenever the batches are rebuilt.
    uint64_t builds() const { return builds_; }
    // Whether a renderer is drawn by a batch this frame.
    static bool inBatch(const MeshRenderer& r) { return r.resolved.inBatch; }
    // Whether a renderer belongs in a batch (the renderer marks the statics dirty when this and
    // inBatch disagree, for instance when code sets isStatic after adding the component).
    static bool wantsBatch(const MeshRenderer& r) {
        return r.batchable() && r.resolved.meshId >= 0 && r.resolved.coarseMeshId >= 0;
    }

private:
    void rebuild(RenderWorld& world, MeshCache& meshes);

    std::vector<Batch> batches_;
    std::vector<MeshRenderer*> members_;  // batched renderers, checked for moves
    uint64_t builtVersion_ = 0;
    uint64_t builds_ = 0;
    void merge(const std::vector<MeshRenderer*>& group, MeshCache& meshes, Lod lod, Vec3& lo, Vec3& hi);
    MeshData scratch_;
};

}  // namespace bw::render::detail
