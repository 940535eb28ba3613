#include "vehicle/bullet/wheel_raycaster.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/ray_box.hpp"

namespace fw {
namespace {

// Walks the broadphase candidates of one wheel ray and keeps the nearest hit.
// Boxes are hit analytically: Bullet's convex ray cast loses the surface of
// large boxes (a long road slab) by centimetres or misses it outright, which
// a wheel feels as potholes. Other shapes go through Bullet's own ray test.
class WheelRayTest final : public btBroadphaseRayCallback {
 public:
  WheelRayTest(const btVector3& from, const btVector3& to, const btCollisionObject* chassis, int group, int mask)
      : from_(from), to_(to), chassis_(chassis), group_(group), mask_(mask) {
    btVector3 direction = to - from;
    direction.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == chassis_ || !object->hasContactResponse()) return true;
    const bool accepted = (proxy->m_collisionFilterGroup & mask_) != 0 && (group_ & proxy->m_collisionFilterMask) != 0;
    if (accepted) test(object, object->getWorldTransform(), object->getCollisionShape());
    return true;
  }

  bool hit() const { return object_ != nullptr; }
  btScalar fraction() const { return fraction_; }
  const btVector3& normal() const { return normal_; }
  const btCollisionObject* object() const { return object_; }

 private:
  void test(const btCollisionObject* object, const btTransform& pose, const btCollisionShape* shape) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      testBox(object, pose, *static_cast<const btBoxShape*>(shape));
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        test(object, pose * compound->getChildTransform(i), compound->getChildShape(i));
      }
    } else {
      testOther(object, pose, shape);
    }
  }

  void testBox(const btCollisionObject* object, const btTransform& pose, const btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 a = pose.invXform(from_);
    const btVector3 d = pose.invXform(to_) - a;
    const auto hit = rayBoxHit(a, d, half);
    if (!hit || hit->fraction >= fraction_) return;
    keep(object, hit->fraction, pose.getBasis() * hit->normal);
  }

  void testOther(const btCollisionObject* object, const btTransform& pose, const btCollisionShape* shape) {
    btCollisionWorld::ClosestRayResultCallback result(from_, to_);
    result.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    result.m_closestHitFraction = fraction_;
    btTransform start = btTransform::getIdentity();
    btTransform end = btTransform::getIdentity();
    start.setOrigin(from_);
    end.setOrigin(to_);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), shape, pose, result);
    if (result.hasHit() && result.m_closestHitFraction < fraction_) {
      keep(object, result.m_closestHitFraction, result.m_hitNormalWorld);
    }
  }

  void keep(const btCollisionObject* object, btScalar fraction, const btVector3& normal) {
    object_ = object;
    fraction_ = fraction;
    normal_ = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
  }

  btVector3 from_;
  btVector3 to_;
  const btCollisionObject* chassis_;
  int group_;
  int mask_;
  const btCollisionObject* object_ = nullptr;
  btScalar fraction_ = 1;
  btVector3 normal_{0, 1, 0};
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  WheelRayTest test(from, to, chassis_, group_, mask_);
  world_->getBroadphase()->rayTest(from, to, test);
  if (!test.hit()) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, test.fraction());
  result.m_hitNormalInWorld = test.normal();
  result.m_distFraction = test.fraction();
  // The vehicle only tests the answer for null: static colliders that are
  // plain collision objects carry a wheel as well as rigid bodies do.
  return const_cast<btCollisionObject*>(test.object());
}

}  // namespace fw
