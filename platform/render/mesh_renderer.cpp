/*
 * Translates mesh names to kinds and back, and ties a mesh renderer to the render world while it
 * is enabled. Its fields seed the material and decide whether it may join a static batch.
 */
#include <array>

#include "render.h"

namespace bw {

namespace {
// Same order as MeshKind, because the position in the table is the enum value.
constexpr std::array<const char*, static_cast<size_t>(MeshKind::Count)> kMeshNames = {
    "box", "roundedBox", "cylinder", "sphere", "capsule", "plane", "wedge"};
}  // namespace

MeshKind meshKindOf(std::string_view name) {
    for (size_t i = 0; i < kMeshNames.size(); ++i)
        if (name == kMeshNames[i]) return static_cast<MeshKind>(i);
    return MeshKind::Count;
}

const char* meshName(MeshKind k) {
    size_t i = static_cast<size_t>(k);
    return i < kMeshNames.size() ? kMeshNames[i] : "?";
}

void MeshRenderer::fields(Fields<MeshRenderer>& f) {
    f("mesh", &MeshRenderer::mesh);
    f("size", &MeshRenderer::size);
    f("color", &MeshRenderer::color);
    f("texture", &MeshRenderer::texture);
    f("textureScale", &MeshRenderer::textureScale);
    f("castShadows", &MeshRenderer::castShadows);
    f("receiveShadows", &MeshRenderer::receiveShadows);
    f("isStatic", &MeshRenderer::isStatic);
}

void MeshRenderer::initMaterial(Material& m) const {
    m.color = color;
    m.texture = texture;
    m.textureScale = textureScale;
}

bool MeshRenderer::batchable() const {
    // Anything with alpha below 1, an own material or a move after batching has to be drawn
    // separately.
    return isStatic && !ownMaterial_ && color.a >= 1.0f && !resolved.movedAfterBatch;
}

void MeshRenderer::OnEnable() { RenderWorld::of(engine()).add(this); }

void MeshRenderer::OnDisable() {
    // The render world may already be gone, so it is looked up without creating one.
    if (auto* w = RenderWorld::find(engine())) w->remove(this);
}

}  // namespace bw
