// What one frame draws, gathered on the CPU: renderers' names resolved to meshes and textures,
// culled against the view and the shadow map, and sorted into instanced draws of consecutive
// instances (one upload of every instance per frame).
#pragma once

#include <vector>

#include "frustum.h"
#include "gpu_mesh.h"
#include "shadow_map.h"

namespace bw::render::detail {

constexpr float kCoarseDistance = 70.0f;  // m beyond which round shapes are drawn with fewer segments
// Far versions (see buildFarMesh) keep every outline within kFarError (m) of the coarse one, so
// they are drawn once that is at most kFarPixels on screen: the distance follows the view's pixels
// per radian (about 125 m at 720 lines and 60 degrees, further on sharper screens).
constexpr float kFarError = 0.1f;
constexpr float kFarPixels = 0.5f;
enum class Lod { Detailed, Coarse, Far };
// The version for something whose nearest point is `distance` m away, drawn at `scale` times its
// mesh's size (a far mesh's error grows with it).
Lod lodAt(float distance, float pixelsPerRadian, float scale = 1);

class DrawLists {
public:
    // One draw of `count` consecutive instances of upload().
    struct Group {
        int meshId;
        TextureKind texture;
        bool receiveShadows;
        uint32_t first;
        uint32_t count;
        float reach;  // m from the camera to the farthest point of any of its instances
    };

    // Ids of the unit-sized meshes of the kinds that scale exactly (flat faces with uv 0..1 each):
    // moving boxes, planes and wedges of every size share one mesh and draw as one instanced group.
    struct UnitMeshes {
        int box = -1, plane = -1, wedge = -1;
    };

    DrawLists();
    // Names to ids, once per change of a renderer's mesh, size or texture (unknown names are
    // logged once and drawn as nothing or untextured). Marks the statics dirty when a static
    // renderer changed what it draws.
    void resolve(RenderWorld& world, MeshCache& meshes, Log& log);
    // Every renderer not in a static batch, and the cube particles, into the view's lists and (with
    // a shadow map) the casters' list.
    void gather(RenderWorld& world, const MeshCache& meshes, const ShadowMap* shadow,
                const float planes[6][4], Vec3 camPos, float farClip, float pixelsPerRadian,
                const UnitMeshes& unit);
    // Sorts the lists and lays their instances out in drawing order: the identity first (for
    // static batches), then the opaque groups, the casters and the see-through ones back to front.
    void buildGroups();

    const std::vector<InstanceData>& upload() const { return upload_; }
    const std::vector<Group>& opaque() const { return opaqueGroups_; }
    const std::vector<Group>& casters() const { return casterGroups_; }
    const std::vector<Group>& transparent() const { return transparentGroups_; }

private:
    struct Item {
        uint64_t key;       // texture << 40 | receives shadows << 39 | mesh id
        uint32_t instance;  // index into instances_
        float distance;     // m from the camera
        float reach;        // m from the camera to its farthest point
    };
    void addCubeParticles(RenderWorld& world, const float planes[6][4], Vec3 camPos, int cubeMesh);

    std::vector<InstanceData> instances_;  // this frame's, in gather order
    std::vector<InstanceData> upload_;     // in drawing order
    std::vector<Item> opaque_, casters_, transparent_;
    std::vector<Group> opaqueGroups_, casterGroups_, transparentGroups_;
};

}  // namespace bw::render::detail
