/*
 * Turns the world's mesh renderers and cube particles into sorted, instanced draw groups. The
 * steps depend on each other: resolve turns mesh and texture names into ids, gather culls and
 * fills the item lists with indices into instances_, and buildGroups sorts those items and copies
 * their instances into upload_ in drawing order. An item's key packs what must be equal for two
 * items to share a draw, and buildGroups unpacks it again, so both ends must agree on its bits.
 * The culling helpers here serve the animator's view test as well.
 */
#include "draw_lists.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "static_batcher.h"

namespace bw::render::detail {

namespace {

constexpr size_t kInitialInstances = 4096;

// Mat4 stores columns, with the translation in m[12] to m[14], while the instance takes rows. The
// fourth row is left out, so M must be affine.
void writeInstance(InstanceData& d, const Mat4& M, Color color, Vec2 scale, Vec2 offset) {
    const float* m = M.m;
    float r0[4] = {m[0], m[4], m[8], m[12]}, r1[4] = {m[1], m[5], m[9], m[13]},
          r2[4] = {m[2], m[6], m[10], m[14]};
    std::memcpy(d.row0, r0, sizeof r0);
    std::memcpy(d.row1, r1, sizeof r1);
    std::memcpy(d.row2, r2, sizeof r2);
    d.color[0] = color.r, d.color[1] = color.g, d.color[2] = color.b, d.color[3] = color.a;
    d.uv[0] = scale.x, d.uv[1] = scale.y, d.uv[2] = offset.x, d.uv[3] = offset.y;
}

// The unit mesh a renderer can draw with, or -1. Sizes with a zero side keep their own mesh (the
// shader's normal transform divides by the scale).
int unitMeshOf(MeshKind kind, Vec3 size, const DrawLists::UnitMeshes& unit) {
    bool solid = size.x > 1e-4f && size.y > 1e-4f && size.z > 1e-4f;
    switch (kind) {
        case MeshKind::Box:
            return solid ? unit.box : -1;
        case MeshKind::Wedge:
            return solid ? unit.wedge : -1;
        case MeshKind::Plane:
            return size.x > 1e-4f && size.z > 1e-4f ? unit.plane : -1;
        default:
            return -1;
    }
}

// The longest transformed axis, so that a bounding radius multiplied by it still covers the mesh
// under uneven scaling: scales of 1, 3 and 2 give 3.
float maxScale(const Mat4& M) {
    float a = M.m[0] * M.m[0] + M.m[1] * M.m[1] + M.m[2] * M.m[2];
    float b = M.m[4] * M.m[4] + M.m[5] * M.m[5] + M.m[6] * M.m[6];
    float c = M.m[8] * M.m[8] + M.m[9] * M.m[9] + M.m[10] * M.m[10];
    return std::sqrt(std::max({a, b, c}));
}

}  // namespace

// Each plane is the matrix's fourth row plus or minus one of the first three, giving two opposite
// planes per axis with normals pointing inwards. Dividing by the normal's length makes the plane
// value a true distance, which sphereVisible needs to compare it with a radius.
void frustumPlanes(const Mat4& m, float out[6][4]) {
    auto row = [&](int r, int c) { return m.m[c * 4 + r]; };
    for (int i = 0; i < 6; ++i) {
        int r = i / 2;
        float s = (i % 2 == 0) ? 1.0f : -1.0f;
        float p[4];
        for (int c = 0; c < 4; ++c) p[c] = row(3, c) + s * row(r, c);
        float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int c = 0; c < 4; ++c) out[i][c] = p[c] / (len > 0 ? len : 1);
    }
}

// The far mesh is taken once its shape error, seen from this distance, covers no more than
// kFarPixels pixels. A scale of 2 doubles the error and so the distance needed; scales under 1
// count as 1 and do not bring the switch nearer.
Lod lodAt(float distance, float pixelsPerRadian, float scale) {
    if (distance <= kCoarseDistance) return Lod::Detailed;
    return distance * kFarPixels >= kFarError * std::max(scale, 1.0f) * pixelsPerRadian ? Lod::Far
                                                                                        : Lod::Coarse;
}

// Rejects a sphere only when it lies wholly behind one plane, so one just outside a corner of the
// view may still pass.
bool sphereVisible(const float planes[6][4], Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (planes[i][0] * c.x + planes[i][1] * c.y + planes[i][2] * c.z + planes[i][3] < -r) return false;
    return true;
}

DrawLists::DrawLists() {
    instances_.reserve(kInitialInstances);
    upload_.reserve(kInitialInstances);
    for (auto* v : {&opaque_, &casters_, &transparent_}) v->reserve(kInitialInstances);
    for (auto* v : {&opaqueGroups_, &casterGroups_, &transparentGroups_}) v->reserve(1024);
}

// Names are looked up again only when the renderer's mesh, size or texture differs from what was
// resolved last, or when it has no mesh yet. Changes to static renderers mark the statics dirty
// because the batch is built from them.
void DrawLists::resolve(RenderWorld& world, MeshCache& meshes, Log& log) {
    for (MeshRenderer* r : world.meshRenderers()) {
        MeshRenderer::Resolved& res = r->resolved;
        if (res.meshId < 0 || r->mesh != res.mesh || !(r->size == res.size)) {
            res.mesh = r->mesh;
            res.size = r->size;
            MeshKind k = meshKindOf(r->mesh);
            if (k == MeshKind::Count) {
                res.meshId = -1;
                if (!res.warned) {
                    log.warning("render: " + r->gameObject()->path() + ": no mesh named \"" + r->mesh + "\"");
                    res.warned = true;
                }
            } else {
                res.meshId = meshes.get(k, r->size);
                res.coarseMeshId = meshes.get(k, r->size, true);
                res.farMeshId = meshes.far(k, r->size, kFarError);
                res.meshKind = k;
            }
            if (r->isStatic) world.markStaticsDirty();
        }
        const std::string& tex = r->drawnTexture();
        if (tex != res.texture) {
            res.texture = tex;
            TextureKind t = textureKindOf(tex);
            if (t == TextureKind::Count) {
                log.warning("render: " + r->gameObject()->path() + ": no texture named \"" + tex + "\"");
                // An unknown texture name is drawn as untextured; since the name is stored first,
                // it is logged once per change and not every frame.
                t = TextureKind::None;
            }
            res.textureKind = t;
            if (r->isStatic) world.markStaticsDirty();
        }
        // Also catches a renderer whose wish to be batched has changed while its mesh and texture
        // have not.
        if (StaticBatcher::wantsBatch(*r) != res.inBatch) world.markStaticsDirty();
    }
}

void DrawLists::gather(RenderWorld& world, const MeshCache& meshes, const ShadowMap* shadow,
                       const float planes[6][4], Vec3 camPos, float farClip, float pixelsPerRadian,
                       const UnitMeshes& unit) {
    // Item indices point into instances_, so the lists must be emptied together with it.
    instances_.clear();
    opaque_.clear();
    casters_.clear();
    transparent_.clear();
    for (MeshRenderer* r : world.meshRenderers()) {
        if (r->resolved.meshId < 0 || StaticBatcher::inBatch(*r)) continue;
        const GpuMesh& mesh = meshes.gpu(r->resolved.meshId);
        const Mat4& M = r->transform().localToWorld();
        Vec3 c = M.transformPoint(mesh.centre);
        float rad = mesh.radius * maxScale(M);
        float dist = (c - camPos).length();
        // Things smaller than a pixel are left out of the view (they may still cast a shadow).
        bool visible = dist - rad <= farClip && rad * pixelsPerRadian >= 0.6f * std::max(dist, 1e-3f) &&
                       sphereVisible(planes, c, rad);
        // A plane is a floor: whatever it shades lies under it, out of sight. Parts smaller than a
        // texel of the map would only speckle it.
        bool casts = shadow && r->castShadows && r->resolved.meshKind != MeshKind::Plane &&
                     rad > shadow->texelWorld() && shadow->covers(c, rad);
        if (!visible && !casts) continue;
        Color color = r->drawnColor();
        if (color.a <= 0.0f && !casts) continue;
        uint32_t idx = static_cast<uint32_t>(instances_.size());
        instances_.emplace_back();
        // Measured to the near side of the bounding sphere, so a large object close by keeps its
        // detail even when its centre is far away.
        Lod lod = lodAt(dist - rad, pixelsPerRadian, maxScale(M));
        int drawMesh = lod == Lod::Far      ? r->resolved.farMeshId
                       : lod == Lod::Coarse ? r->resolved.coarseMeshId
                                            : r->resolved.meshId;
        int casterMesh = r->resolved.coarseMeshId;
        int unitId = unitMeshOf(r->resolved.meshKind, r->resolved.size, unit);
        if (unitId >= 0) {
            // The size goes into the instance's matrix instead of the mesh.
            Vec3 s = r->resolved.size;
            // unitMeshOf does not check a plane's y size, so 1 stands in for it and the matrix
            // keeps a usable y axis.
            if (r->resolved.meshKind == MeshKind::Plane) s.y = 1;
            Mat4 S = M;
            // Multiplies M by the size on its right: each axis column is scaled, and the
            // translation in S.m[12] to S.m[14] stays as it is.
            for (int i = 0; i < 3; ++i) S.m[i] *= s.x, S.m[4 + i] *= s.y, S.m[8 + i] *= s.z;
            writeInstance(instances_.back(), S, color, r->drawnTextureScale(), r->drawnOffset());
            // Boxes of different sizes now have the same mesh id and can share one instanced draw.
            drawMesh = casterMesh = unitId;
        } else {
            writeInstance(instances_.back(), M, color, r->drawnTextureScale(), r->drawnOffset());
        }
        uint64_t mesh64 = static_cast<uint64_t>(drawMesh);
        // Texture kind from bit 40, shadow flag in bit 39, mesh id in the low 32 bits: kind 3 with
        // shadows and mesh 7 is (3 << 40) | (1 << 39) | 7.
        uint64_t key = (static_cast<uint64_t>(r->resolved.textureKind) << 40) |
                       (static_cast<uint64_t>(r->receiveShadows) << 39) | mesh64;
        if (visible && color.a > 0.0f)
            (color.a < 1.0f ? transparent_ : opaque_).push_back({key, idx, dist, dist + rad});
        // The caster key holds the mesh alone, so casters with different textures still fall into
        // one group.
        if (casts && color.a > 0.0f)
            casters_.push_back({static_cast<uint64_t>(casterMesh), idx, dist, dist + rad});
    }
    addCubeParticles(world, planes, camPos, unit.box);
}

void DrawLists::addCubeParticles(RenderWorld& world, const float planes[6][4], Vec3 camPos, int cubeMesh) {
    for (const ParticleSystem* ps : world.particleSystems()) {
        if (ps->renderMode != ParticleRenderMode::Cube || ps->aliveCount() == 0) continue;
        const Mat4& M = ps->transform().localToWorld();
        for (int i = 0; i < ps->aliveCount(); ++i) {
            const ParticleSystem::Particle& p = ps->particles()[static_cast<size_t>(i)];
            float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
            float s = lerp(ps->size, ps->endSize, t);
            Mat4 local =
                Mat4::trs(p.position, Quat::angleAxis(p.spin * kRad2Deg, {0.6f, 0.8f, 0.0f}), {s, s, s});
            Mat4 W = ps->worldSpace ? local : M * local;
            Vec3 c = W.translation();
            if (!sphereVisible(planes, c, s)) continue;
            Color col = lerp(ps->color, ps->endColor, t);
            // Cubes go into the opaque list, so any fade in the particle colours' alpha is
            // dropped.
            col.a = 1.0f;
            uint32_t idx = static_cast<uint32_t>(instances_.size());
            instances_.emplace_back();
            writeInstance(instances_.back(), W, col, {1, 1}, {});
            uint64_t key = (1ull << 39) | static_cast<uint64_t>(cubeMesh);
            float dist = (c - camPos).length();
            opaque_.push_back({key, idx, dist, dist + s});
        }
    }
}

void DrawLists::buildGroups() {
    upload_.clear();
    opaqueGroups_.clear();
    casterGroups_.clear();
    transparentGroups_.clear();
    // Slot 0 holds an instance that leaves a mesh unmoved and untinted; gathered instances
    // therefore start at slot 1.
    InstanceData identity{};
    identity.row0[0] = identity.row1[1] = identity.row2[2] = 1;
    identity.color[0] = identity.color[1] = identity.color[2] = identity.color[3] = 1;
    identity.uv[0] = identity.uv[1] = 1;
    upload_.push_back(identity);

    // Brings equal keys together, which emit relies on, and puts near items first within a key so
    // that the depth test can reject hidden pixels behind them.
    auto byKey = [](const Item& a, const Item& b) {
        return a.key < b.key || (a.key == b.key && a.distance < b.distance);
    };
    std::sort(opaque_.begin(), opaque_.end(), byKey);
    std::sort(casters_.begin(), casters_.end(), byKey);
    // Blending needs far surfaces drawn before near ones, so distance alone decides the order
    // here.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });

    // Each run of equal keys becomes one group over consecutive upload_ slots. Opaque items with
    // keys A, A, B give groups with first 1, count 2 and first 3, count 1. With single set, every
    // item gets its own group and the sorted order is kept.
    auto emit = [&](const std::vector<Item>& items, std::vector<Group>& groups, bool single) {
        for (size_t i = 0; i < items.size();) {
            size_t j = i + 1;
            if (!single)
                while (j < items.size() && items[j].key == items[i].key) ++j;
            Group g;
            g.meshId = static_cast<int>(items[i].key & 0xffffffffu);
            g.texture = static_cast<TextureKind>((items[i].key >> 40) & 0xff);
            g.receiveShadows = ((items[i].key >> 39) & 1) != 0;
            g.first = static_cast<uint32_t>(upload_.size());
            g.count = static_cast<uint32_t>(j - i);
            // Ends as the distance from the camera to the farthest edge of any bounding sphere in
            // the group.
            g.reach = 0;
            for (size_t k = i; k < j; ++k) {
                upload_.push_back(instances_[items[k].instance]);
                g.reach = std::max(g.reach, items[k].reach);
            }
            groups.push_back(g);
            i = j;
        }
    };
    emit(opaque_, opaqueGroups_, false);
    emit(casters_, casterGroups_, false);
    emit(transparent_, transparentGroups_, true);
}

}  // namespace bw::render::detail
