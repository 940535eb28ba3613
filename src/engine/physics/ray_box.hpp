#pragma once

#include <LinearMath/btVector3.h>

#include <optional>

namespace fw {

// Where the segment a + t d, t in 0..1, enters the box of those half extents
// centred on the origin (all in the box's frame): the share t and the outward
// normal of the face it enters through. None when it misses, or starts inside
// (there is no surface to report on the way out).
struct RayBoxHit {
  btScalar fraction = 0;
  btVector3 normal{0, 1, 0};
};
std::optional<RayBoxHit> rayBoxHit(const btVector3& a, const btVector3& d, const btVector3& half);

}  // namespace fw
