#include "vehicle/bullet/wheel_raycaster.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/closest_ray.hpp"

namespace fw {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  // The chassis and the triggers it carries share its body's index.
  ClosestRay ray(from, to, group_, mask_, chassis_->getUserIndex2());
  world_->getBroadphase()->rayTest(from, to, ray);
  if (!ray.hasHit()) return nullptr;
  result.m_hitPointInWorld = ray.point();
  result.m_hitNormalInWorld = ray.normal();
  result.m_distFraction = ray.fraction();
  // The vehicle only tests the answer for null: static colliders that are
  // plain collision objects carry a wheel as well as rigid bodies do.
  return const_cast<btCollisionObject*>(ray.object());
}

}  // namespace fw
