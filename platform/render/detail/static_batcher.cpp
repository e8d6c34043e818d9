/*
 * Merges static renderers that share a texture, shadow flags and a ground cell into common meshes,
 * to save draw calls. update compares the world's static version with the one last built and looks
 * for members that moved; either can lead to rebuild, which sorts the renderers by key and runs
 * merge three times per group. The merges share scratch_, so each result has to be uploaded before
 * the next merge overwrites it.
 */
#include "static_batcher.h"

#include <algorithm>
#include <cmath>

namespace bw::render::detail {

namespace {

constexpr float kCell = 40.0f;  // m

struct Member {
    uint64_t key;
    MeshRenderer* r;
};

// Packs all that a batch must have in common into one number: the z cell in bits 0 to 15, the x
// cell in 16 to 31, receiving in 32, casting in 33 and the texture from 40 up. Height is left out,
// so a cell is a column.
uint64_t keyOf(const MeshRenderer& r, TextureKind tex) {
    Vec3 p = r.transform().position();
    bool casts = r.castShadows && r.resolved.meshKind != MeshKind::Plane;
    auto cell = [](float v) {
        // floor keeps the cells beside zero apart: -10 m gives cell -1, stored as 32767, and 10 m
        // gives cell 0, stored as 32768. A plain cast would put both in cell 0.
        return static_cast<uint64_t>(static_cast<int64_t>(std::floor(v / kCell)) + 32768) & 0xffff;
    };
    // rebuild reads the casting flag back from bit 33, so the two shifts have to change together.
    return (static_cast<uint64_t>(tex) << 40) | (static_cast<uint64_t>(casts) << 33) |
           (static_cast<uint64_t>(r.receiveShadows) << 32) | (cell(p.x) << 16) | cell(p.z);
}

}  // namespace

StaticBatcher::StaticBatcher() {
    batches_.reserve(256);
    members_.reserve(1024);
}

StaticBatcher::~StaticBatcher() {
    for (auto& b : batches_) {
        b.mesh.release();
        b.coarse.release();
        b.far.release();
    }
}

// Concatenates the group's meshes in world space into scratch_.
void StaticBatcher::merge(const std::vector<MeshRenderer*>& group, MeshCache& meshes, Lod lod, Vec3& lo,
                          Vec3& hi) {
    scratch_.vertices.clear();
    scratch_.indices.clear();
    lo = {1e30f, 1e30f, 1e30f};
    hi = {-1e30f, -1e30f, -1e30f};
    for (MeshRenderer* rp : group) {
        MeshRenderer& r = *rp;
        const Mat4& M = r.transform().localToWorld();
        Vec3 c0{M.m[0], M.m[1], M.m[2]}, c1{M.m[4], M.m[5], M.m[6]}, c2{M.m[8], M.m[9], M.m[10]};
        // The far outline error is in world metres; the mesh is scaled by up to its largest axis.
        float scale = std::sqrt(std::max({c0.sqrLength(), c1.sqrLength(), c2.sqrLength(), 1e-12f}));
        // The allowed error is turned into mesh units: a mesh scaled by 4 gets a quarter of
        // kFarError, which the scaling then brings back to full size.
        const MeshData& src =
            lod == Lod::Far ? meshes.cpu(meshes.far(r.resolved.meshKind, r.resolved.size, kFarError / scale))
            : lod == Lod::Coarse ? meshes.cpu(r.resolved.coarseMeshId)
                                 : meshes.cpu(r.resolved.meshId);
        // Same normal transform as in the lit vertex shader. The floor of 1e-12 keeps the division
        // finite for an axis scaled to zero.
        Vec3 inv{1.0f / std::max(c0.sqrLength(), 1e-12f), 1.0f / std::max(c1.sqrLength(), 1e-12f),
                 1.0f / std::max(c2.sqrLength(), 1e-12f)};
        Vec2 uvScale = r.drawnTextureScale();
        uint32_t rgba = packColor(r.drawnColor());
        // Indices count from the start of their own mesh, so they are shifted by the vertices
        // already merged: after a mesh of 24, index 0 becomes 24.
        uint32_t base = static_cast<uint32_t>(scratch_.vertices.size());
        for (const MeshVertex& v : src.vertices) {
            Vec3 p = M.transformPoint({v.px, v.py, v.pz});
            Vec3 n = (c0 * (v.nx * inv.x) + c1 * (v.ny * inv.y) + c2 * (v.nz * inv.z)).normalized();
            scratch_.vertices.push_back(
                {p.x, p.y, p.z, n.x, n.y, n.z, v.u * uvScale.x, v.v * uvScale.y, rgba});
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        for (uint32_t idx : src.indices) scratch_.indices.push_back(base + idx);
    }
}

void StaticBatcher::update(RenderWorld& world, MeshCache& meshes) {
    // A renderer that left the world changed the static version, so members_ is only walked while
    // every member is still alive.
    if (world.staticVersion() == builtVersion_) {
        bool moved = false;
        for (MeshRenderer* r : members_) {
            // The baked vertices still show the old placement. The loop does not stop at the first
            // move, so one rebuild deals with all of them.
            if (r->transform().version() != r->resolved.batchedVersion) {
                r->resolved.movedAfterBatch = true;
                moved = true;
            }
        }
        if (moved) world.markStaticsDirty();
    }
    // Compared again because markStaticsDirty above can change the version within this call.
    if (world.staticVersion() != builtVersion_) rebuild(world, meshes);
}

void StaticBatcher::rebuild(RenderWorld& world, MeshCache& meshes) {
    builtVersion_ = world.staticVersion();
    ++builds_;
    for (auto& b : batches_) {
        b.mesh.release();
        b.coarse.release();
        b.far.release();
    }
    batches_.clear();
    members_.clear();

    std::vector<Member> list;
    list.reserve(world.meshRenderers().size());
    for (MeshRenderer* r : world.meshRenderers()) {
        r->resolved.inBatch = wantsBatch(*r);
        if (r->resolved.inBatch) list.push_back({keyOf(*r, r->resolved.textureKind), r});
    }
    // Equal keys end up side by side, which is all the grouping below needs; the order within a
    // group does not matter.
    std::sort(list.begin(), list.end(), [](const Member& a, const Member& b) { return a.key < b.key; });

    std::vector<MeshRenderer*> group;
    group.reserve(list.size());
    for (size_t i = 0; i < list.size();) {
        size_t j = i;
        group.clear();
        for (; j < list.size() && list[j].key == list[i].key; ++j) group.push_back(list[j].r);
        Batch b;
        Vec3 lo, hi;
        merge(group, meshes, Lod::Detailed, lo, hi);
        if (!scratch_.indices.empty()) {
            b.mesh.upload(scratch_);
            // Counted now, while scratch_ still holds the detailed version.
            b.triangles = static_cast<int>(scratch_.indices.size() / 3);
            merge(group, meshes, Lod::Far, lo, hi);
            b.far.upload(scratch_);
            // The batch's bounds are its coarse version's; the far one lies within them.
            merge(group, meshes, Lod::Coarse, lo, hi);
            b.coarse.upload(scratch_);
            b.texture = list[i].r->resolved.textureKind;
            b.castShadows = ((list[i].key >> 33) & 1) != 0;
            b.receiveShadows = list[i].r->receiveShadows;
            b.boundsMin = lo;
            b.boundsMax = hi;
            b.centre = (lo + hi) * 0.5f;
            b.radius = (hi - lo).length() * 0.5f;
            batches_.push_back(b);
        }
        for (MeshRenderer* r : group) {
            // The transform version that was just baked in; update takes any other value as a
            // move.
            r->resolved.batchedVersion = r->transform().version();
            members_.push_back(r);
        }
        i = j;
    }
    // The merged copies are in GL now; keep the scratch's capacity for the next rebuild only if small.
    if (scratch_.vertices.capacity() > (1u << 20)) scratch_ = MeshData{};
}

}  // namespace bw::render::detail
