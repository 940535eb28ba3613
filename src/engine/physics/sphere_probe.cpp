#include "engine/physics/sphere_probe.hpp"

#include <btBulletCollisionCommon.h>

namespace fw {

namespace {

struct Probe final : btCollisionWorld::ContactResultCallback {
  int skipBody = 0;
  bool touched = false;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (touched || !ContactResultCallback::needsCollision(proxy)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return skipBody == 0 || object->getUserIndex2() != skipBody;
  }

  // Bullet reports only points at or inside the threshold of 0: every one touches.
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    touched = true;
    return 0;
  }
};

}  // namespace

bool sphereTouches(btCollisionWorld& world, const btVector3& centre, btScalar radius, int group, int mask,
                   int skipBody) {
  if (!(radius > 0)) return false;
  btSphereShape shape(radius);
  btCollisionObject ball;
  ball.setCollisionShape(&shape);
  ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
  Probe probe;
  probe.m_collisionFilterGroup = group;
  probe.m_collisionFilterMask = mask;
  probe.skipBody = skipBody;
  world.contactTest(&ball, probe);
  return probe.touched;
}

}  // namespace fw
