// Conversions between the engine's vectors and Bullet's.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "platform/engine/math.h"

namespace bw::physics::detail {

// Components go over one by one, w last in a quaternion, with no change of axes or scale and no
// normalizing.
inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace bw::physics::detail
