/*
 * Answers ray and box queries by walking the tree of moving objects first and then the fixed
 * objects, normally from a short list of leaves instead of the tree. Both tests get that list from
 * listFor, which reuses one of two stored lists, remakes the one used longest ago, or returns null
 * so that the caller walks the fixed tree itself. The two kinds of query share the lists and the
 * counter that dates them. Input the lists cannot serve goes to the base class.
 */
#include "engine/physics/ray_broadphase.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <cmath>

#include "engine/physics/leaf_lists.hpp"

namespace fw {

namespace {

using leaf_lists::Collect;
using leaf_lists::finite;
using leaf_lists::kInside;
using leaf_lists::kRegionMargin;

// Hands each leaf's object to the ray's callback, as Bullet's own walk does.
struct ToCallback final : btDbvt::ICollide {
  explicit ToCallback(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override {
    // The bool that process returns is dropped, so a callback cannot end the walk early; it must
    // ignore further objects itself.
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseRayCallback& callback;
};

// The same for a box's callback.
struct ToBoxCallback final : btDbvt::ICollide {
  explicit ToBoxCallback(btBroadphaseAabbCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override {
    callback.process(static_cast<btBroadphaseProxy*>(leaf->data));
  }
  btBroadphaseAabbCallback& callback;
};

}  // namespace

// The listed leaves are raw pointers into the fixed tree, so a list may be read only while all
// four marks still match. A list never filled has leafCount -1 and fails at once, whereas one made
// from an empty tree (null root, 0 leaves) is valid and simply holds nothing.
bool RayBroadphase::current(const Listed& listed) const {
  const btDbvt& fixed = m_sets[FIXED_SET];
  return listed.leafCount >= 0 && listed.root == fixed.m_root && listed.leafCount == fixed.m_leaves &&
         listed.optimizePath == fixed.m_opath && listed.rebuilds == rebuilds_;
}

const RayBroadphase::Listed* RayBroadphase::listFor(const btVector3& low, const btVector3& high) {
  // Objects that just settled into the fixed tree are worked in over the
  // steps that follow; each such step reshuffles it.
  if (m_fixedleft != 0) return nullptr;
  // The box is grown by kInside before the containment test, so a ray lying right on a region's
  // edge gets a new list instead of relying on exact rounding.
  const btDbvtVolume ray = btDbvtVolume::FromMM(low - btVector3(kInside, kInside, kInside),
                                                high + btVector3(kInside, kInside, kInside));
  // Box queries count here too, so the number dates every lookup that gets this far, whichever
  // kind it is.
  ++rays_;
  Listed* oldest = &lists_[0];
  for (Listed& listed : lists_) {
    if (current(listed) && listed.region.Contain(ray)) {
      listed.used = rays_;
      return &listed;
    }
    // Unused lists have used 0 and are taken first. With lookups 1 and 2 both missing, list 0 is
    // filled, then list 1; a miss at lookup 3 compares 1 with 2 and replaces list 0.
    if (listed.used < oldest->used) oldest = &listed;
  }
  const btDbvt& fixed = m_sets[FIXED_SET];
  Listed& made = *oldest;
  made.region = btDbvtVolume::FromMM(low - btVector3(kRegionMargin, kRegionMargin, kRegionMargin),
                                     high + btVector3(kRegionMargin, kRegionMargin, kRegionMargin));
  made.leaves.clear();
  Collect collect(made.leaves);
  fixed.collideTV(fixed.m_root, made.region, collect);
  // The marks are taken from the same tree state as the leaves just collected; current compares
  // against them on later lookups.
  made.root = fixed.m_root;
  made.leafCount = fixed.m_leaves;
  made.optimizePath = fixed.m_opath;
  made.rebuilds = rebuilds_;
  made.used = rays_;
  return &made;
}

void RayBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                            const btVector3& aabbMin, const btVector3& aabbMax) {
  // Swept boxes and odd rays take Bullet's own walk.
  if (!aabbMin.isZero() || !aabbMax.isZero() || !finite(from) || !finite(to)) {
    // The region is built from the two end points alone, so a swept box could meet objects outside
    // it, and a point that is not finite bounds no region at all.
    btDbvtBroadphase::rayTest(from, to, callback, aabbMin, aabbMax);
    return;
  }
  ToCallback toCallback(callback);
  // Read once, so the moving and the fixed objects are tested against the same length even if the
  // callback changes its own while it runs.
  const btScalar lambdaMax = callback.m_lambda_max;
  m_sets[DYNAMIC_SET].rayTestInternal(m_sets[DYNAMIC_SET].m_root, from, to, callback.m_rayDirectionInverse,
                                      callback.m_signs, lambdaMax, aabbMin, aabbMax, stack_, toCallback);
  // The box spanned by the two ends: from (0, 5, 0) to (3, 1, 0) gives low (0, 1, 0) and high (3,
  // 5, 0).
  btVector3 low = from;
  btVector3 high = from;
  low.setMin(to);
  high.setMax(to);
  const Listed* listed = listFor(low, high);
  if (listed == nullptr) {
    m_sets[FIXED_SET].rayTestInternal(m_sets[FIXED_SET].m_root, from, to, callback.m_rayDirectionInverse,
                                      callback.m_signs, lambdaMax, aabbMin, aabbMax, stack_, toCallback);
    return;
  }
  // The same box test as the walk's, on each listed leaf in the walk's order.
  btVector3 bounds[2];
  for (const btDbvtNode* leaf : listed->leaves) {
    bounds[0] = leaf->volume.Mins();
    bounds[1] = leaf->volume.Maxs();
    // btRayAabb2 writes the entry distance here; only its yes or no answer is used.
    btScalar tmin = 1.0f;
    if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, tmin, 0.0f, lambdaMax)) {
      toCallback.Process(leaf);
    }
  }
}

void RayBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                             btBroadphaseAabbCallback& callback) {
  // As with rays, bounds that are not finite cannot be matched to a region and take the base
  // class's walk.
  if (!finite(aabbMin) || !finite(aabbMax)) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    return;
  }
  ToBoxCallback toCallback(callback);
  const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
  m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, box, toCallback);
  const Listed* listed = listFor(aabbMin, aabbMax);
  if (listed == nullptr) {
    m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, box, toCallback);
    return;
  }
  // The same overlap test as the walk's, on each listed leaf in the walk's order.
  for (const btDbvtNode* leaf : listed->leaves) {
    // The list covers the whole region, which is wider than the box, so each leaf still needs its
    // own test.
    if (Intersect(leaf->volume, box)) toCallback.Process(leaf);
  }
}

}  // namespace fw
