#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionWorld;
class btCollisionObject;

namespace fw {

// Casts the wheel rays into the world: it sees only solid objects of the
// collision groups in the mask, never the car's own body and never trigger
// volumes, so a wheel cannot stand on a stop's trigger or on the bus itself.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, int group, int mask)
      : world_(&world), chassis_(&chassis), group_(group), mask_(mask) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  btCollisionWorld* world_;
  const btCollisionObject* chassis_;
  int group_;
  int mask_;
};

}  // namespace fw
