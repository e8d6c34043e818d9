// GLSL sources shared by desktop GL 3.3 and OpenGL ES 3.0 (the version line is added on build).
#pragma once

namespace bw::render::detail {

// Lit meshes: instanced rows of the model matrix, colour and texture scale/offset per instance.
// Defines (0/1 unless said): SHADOWS, SHADOW_TAPS (map lookups: 1 or 9), SPECULAR, FOG, TEXTURED.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Shadow casters: position only.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky gradient with the sun and a cloud layer behind everything.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
// Particles: world-space quads with a colour, fogged like the scene.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The 2D user interface in screen pixels.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace bw::render::detail
