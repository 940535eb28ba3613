/*
 * Serves a ray from one of two cached leaf lists, refilling the one used longest ago when neither
 * region holds the ray, then box-tests each listed leaf. A call may rewrite these lists, so calls
 * on one PartLists must not overlap, nor may visit call back into it.
 */
#include "engine/physics/part_lists.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "engine/physics/leaf_lists.hpp"

namespace fw {

namespace {

using leaf_lists::Collect;
using leaf_lists::finite;
using leaf_lists::kInside;
using leaf_lists::kRegionMargin;

struct Visit final : btDbvt::ICollide {
  explicit Visit(const std::function<void(int)>& v) : visit(v) {}
  void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }
  const std::function<void(int)>& visit;
};

}  // namespace

void PartLists::forPartsCrossed(const btVector3& from, const btVector3& to,
                                const std::function<void(int)>& visit) {
  if (tree_->m_root == nullptr) return;
  if (!finite(from) || !finite(to)) {
    Visit all(visit);
    btDbvt::rayTest(tree_->m_root, from, to, all);
    return;
  }
  btVector3 low = from;
  btVector3 high = from;
  low.setMin(to);
  high.setMax(to);
  const btVector3 inside(kInside, kInside, kInside);
  // A ray along x from 0 to 10 needs a region covering -0.1 to 10.1; a new one spans -6 to 16.
  const btDbvtVolume ray = btDbvtVolume::FromMM(low - inside, high + inside);
  ++rays_;
  Listed* listed = nullptr;
  Listed* oldest = &lists_[0];
  for (Listed& l : lists_) {
    // Another root or leaf count means the tree has changed since, so the leaf pointers listed
    // then are not followed.
    if (l.leafCount >= 0 && l.root == tree_->m_root && l.leafCount == tree_->m_leaves &&
        l.region.Contain(ray)) {
      listed = &l;
      break;
    }
    // A list not yet filled keeps 0, while filled ones hold at least 1, so it is taken first.
    if (l.used < oldest->used) oldest = &l;
  }
  if (listed == nullptr) {
    listed = oldest;
    const btVector3 margin(kRegionMargin, kRegionMargin, kRegionMargin);
    listed->region = btDbvtVolume::FromMM(low - margin, high + margin);
    listed->leaves.clear();
    Collect collect(listed->leaves);
    tree_->collideTV(tree_->m_root, listed->region, collect);
    listed->root = tree_->m_root;
    listed->leafCount = tree_->m_leaves;
  }
  listed->used = rays_;

  // The ray as btDbvt::rayTest works it out, and its box test on each listed part.
  btVector3 direction = to - from;
  direction.normalize();
  btVector3 inverse;
  for (int i = 0; i < 3; ++i) {
    inverse[i] = direction[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[i];
  }
  unsigned int signs[3] = {inverse[0] < 0.0, inverse[1] < 0.0, inverse[2] < 0.0};
  // The direction has unit length, so this is the segment's length: 5 for an offset of (3, 4, 0).
  const btScalar lambdaMax = direction.dot(to - from);
  btVector3 bounds[2];
  for (const btDbvtNode* leaf : listed->leaves) {
    bounds[0] = leaf->volume.Mins();
    bounds[1] = leaf->volume.Maxs();
    btScalar tmin = 1.0f;
    if (btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) visit(leaf->dataAsInt);
  }
}

}  // namespace fw
