#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cmath>
#include <vector>

// What the broadphase's ray lists and the box sets' part lists share: both
// list the leaves of a Bullet tree that meet a region about a ray, once, and
// serve later rays inside that region from the list.
namespace fw::leaf_lists {

// Metres a region reaches beyond the ray it was made for: rays a few metres
// on (the other wheels, the next steps) still fall inside it.
constexpr btScalar kRegionMargin = 6.0f;
// Metres a ray's box keeps inside a region for the region to serve it: far
// more than the rounding of a box test, so no box the ray meets lies outside.
constexpr btScalar kInside = 0.1f;

// Collects the leaves the walk meets, in its order.
struct Collect final : btDbvt::ICollide {
  explicit Collect(std::vector<const btDbvtNode*>& l) : leaves(l) {}
  void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
  std::vector<const btDbvtNode*>& leaves;
};

inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace fw::leaf_lists
