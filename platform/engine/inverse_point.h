// A point taken into a matrix's local space, for the engine's own transforms (setting a world
// position under a parent). Only math.cpp and scene.cpp include it.
#pragma once

#include "platform/engine/math.h"

namespace bw::engine::detail {

// m.inverse().transformPoint(p), to the bit, without working out the inverse's last row.
Vec3 inverseTransformPoint(const Mat4& m, Vec3 p);

}  // namespace bw::engine::detail
