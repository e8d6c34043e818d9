// A view's frustum as six planes, for the renderer's culling and the animators' (defined with the
// draw lists).
#pragma once

#include "platform/engine/math.h"

namespace bw::render::detail {

// Planes (a, b, c, d) of a view-projection matrix with a x + b y + c z + d >= 0 inside, normalised.
void frustumPlanes(const Mat4& viewProj, float out[6][4]);
bool sphereVisible(const float planes[6][4], Vec3 centre, float radius);

}  // namespace bw::render::detail
