#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btTransform.h>

#include <functional>

class btCollisionObject;
class btCollisionShape;
struct btDbvt;

namespace fw {

// Calls visit with the index of every part of a compound (the leaves of its
// tree) whose bounds the segment from -> to crosses, in the compound's frame.
void forPartsCrossed(const btDbvt& tree, const btVector3& from, const btVector3& to,
                     const std::function<void(int)>& visit);

// Walks the broadphase candidates of one ray and keeps the nearest hit.
// Boxes, spheres and capsules, alone or as parts of a compound, are met
// exactly: Bullet's convex ray cast strays from the surface of large shapes
// (a long road slab, a big dome) by centimetres or misses them outright.
// Triangle meshes go through Bullet's triangle ray test. A ray that starts
// inside a box, sphere or capsule does not hit it (there is no surface to
// report on the way out).
class ClosestRay final : public btBroadphaseRayCallback {
 public:
  // Objects pass as in Bullet's own ray test: their group in mask and group
  // in their mask. Objects whose user index 2 is skipBody (a body and the
  // triggers it carries) are left out; 0 leaves nothing out.
  ClosestRay(const btVector3& from, const btVector3& to, int group, int mask, int skipBody);

  bool process(const btBroadphaseProxy* proxy) override;

  bool hasHit() const { return object_ != nullptr; }
  // Share of the ray, 0..1, at the hit.
  btScalar fraction() const { return fraction_; }
  const btVector3& point() const { return point_; }
  // Unit, world.
  const btVector3& normal() const { return normal_; }
  const btCollisionObject* object() const { return object_; }
  // The compound part that was hit; -1 for an object's own shape.
  int child() const { return child_; }

 private:
  void test(const btCollisionObject& object, const btTransform& pose, const btCollisionShape& shape, int child);
  void testOther(const btCollisionObject& object, const btTransform& pose, const btCollisionShape& shape, int child);
  void keep(const btCollisionObject& object, int child, btScalar fraction, const btVector3& normal);

  btVector3 from_;
  btVector3 to_;
  int group_;
  int mask_;
  int skipBody_;
  const btCollisionObject* object_ = nullptr;
  int child_ = -1;
  btScalar fraction_ = 1;
  btVector3 point_{0, 0, 0};
  btVector3 normal_{0, 1, 0};
};

}  // namespace fw
