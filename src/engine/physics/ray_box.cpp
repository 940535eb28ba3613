/*
 * Clips a segment against an origin-centred box, one pair of faces at a time, narrowing the range
 * of t that lies inside.
 */
#include "engine/physics/ray_box.hpp"

#include <utility>

#include <LinearMath/btMinMax.h>

namespace fw {

// Slabs: the ray enters the box where it has entered all three pairs of faces.
std::optional<RayBoxHit> rayBoxHit(const btVector3& a, const btVector3& d, const btVector3& half) {
  btScalar enter = 0;
  btScalar leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < SIMD_EPSILON) {
      if (a[i] < -half[i] || a[i] > half[i]) return std::nullopt;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i];
    btScalar t1 = (half[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // With a = -3, d = 4 and half = 1, t0 is 0.5. A start inside or on a face never exceeds 0, so
    // axis stays -1.
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = s;
    }
    leave = btMin(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  if (axis < 0) return std::nullopt;
  RayBoxHit hit;
  hit.fraction = enter;
  hit.normal.setZero();
  hit.normal[axis] = side;
  return hit;
}

}  // namespace fw
