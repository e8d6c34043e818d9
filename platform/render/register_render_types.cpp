/*
 * Adds the render module's component types to the registry the caller passes in.
 */
#include "render.h"

namespace bw {

void registerRenderTypes(ComponentRegistry& registry) {
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<SceneLighting>();
    registry.add<ParticleSystem>();
    registry.add<Animator>();
}

}  // namespace bw
