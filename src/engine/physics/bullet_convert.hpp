/*
 * Converts vectors, quaternions and poses between the engine's math types and Bullet's, component
 * by component, without changing axes or units.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/math.hpp"

namespace fw {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// Quat is constructed with w first, btQuaternion with w last.
inline Quat toQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const Vec3& position, const Quat& rotation) { return btTransform(toBt(rotation), toBt(position)); }

}  // namespace fw
