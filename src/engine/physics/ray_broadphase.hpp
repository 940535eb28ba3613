#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <array>
#include <cstdint>
#include <vector>

namespace fw {

// Bullet's tree broadphase with a quicker ray test for rays that come back
// to the same place (a car's wheels step after step, the chase camera frame
// after frame). The tree of fixed objects grows by one object at a time, so
// its upper boxes are large and a ray walks much of it. Instead, the fixed
// objects whose boxes meet a region about a ray are listed once, in the
// order the tree's walk meets them, and later rays inside that region test
// only those. While the fixed tree stays as it was, a ray so meets exactly
// the objects, in exactly the order, that the walk of the whole tree would:
// a box that the ray meets lies in the region, and every box above it in
// the tree holds it, so the walk reaches it too. The tree of moving objects
// is small and changes every step: it is walked as before.
class RayBroadphase final : public btDbvtBroadphase {
 public:
  void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
               const btVector3& aabbMin = btVector3(0, 0, 0),
               const btVector3& aabbMax = btVector3(0, 0, 0)) override;
  // The same for a box (a ball's bounds): the fixed objects listed about it, those its box meets.
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                btBroadphaseAabbCallback& callback) override;

  // The fixed tree was rebuilt from outside the broadphase (an optimize).
  void fixedTreeRebuilt() { ++rebuilds_; }
  std::uint64_t fixedTreeRebuilds() const { return rebuilds_; }

 private:
  // The fixed objects whose boxes meet a region, in the walk's order, and the
  // state of the fixed tree they were listed from.
  struct Listed {
    btDbvtVolume region;
    std::vector<const btDbvtNode*> leaves;
    const btDbvtNode* root = nullptr;
    int leafCount = -1;  // -1: nothing listed
    unsigned optimizePath = 0;
    std::uint64_t rebuilds = 0;
    std::uint64_t used = 0;  // when last used, in ray tests
  };

  // The list whose region holds the box from low to high (a ray's), made
  // now when none does; null while the fixed tree is still being reshuffled
  // after a change.
  const Listed* listFor(const btVector3& low, const btVector3& high);
  bool current(const Listed& listed) const;

  std::array<Listed, 2> lists_;  // the wheels' and the camera's, as they come
  std::uint64_t rebuilds_ = 0;
  std::uint64_t rays_ = 0;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace fw
