#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "vehicle/bullet/wheel_raycaster.hpp"
#include "vehicle/car_status.hpp"
#include "vehicle/car_tuning.hpp"
#include "vehicle/driver_input.hpp"
#include "vehicle/gearbox.hpp"

class btDynamicsWorld;
class btRigidBody;

namespace fw {

// What the car's owner decides besides the driver's pedals.
struct DriveCommand {
  DriverInput input;
  bool engineRunning = true;
  float assistStrength = 0.0f;  // 0..1, see CarController::angularVelocityStrength
  std::optional<float> speedCapKmh;  // see CarController::speedCapKmh
};

// The car's physics on Bullet's raycast vehicle: wheels, suspension, engine,
// gearbox, brakes, resistance, the standing hold and the steering assist.
// step() runs once per fixed physics step, before Bullet integrates it.
class VehicleDynamics {
 public:
  // The wheels are placed for a car object of that scale whose body has its
  // centre of mass at centerOfMass (metres, object frame); tuning is copied.
  VehicleDynamics(btDynamicsWorld& world, btRigidBody& chassis, const CarTuning& tuning, const btVector3& scale,
                  const btVector3& centerOfMass, int rayGroup, int rayMask);
  VehicleDynamics(const VehicleDynamics&) = delete;
  VehicleDynamics& operator=(const VehicleDynamics&) = delete;
  ~VehicleDynamics();

  void step(double seconds, const DriveCommand& command);
  // Reads the speed, gear and engine speed off the body, once Bullet has
  // finished the step.
  void observe(bool engineRunning);

  btRigidBody& chassis() const { return *chassis_; }
  const CarStatus& status() const { return status_; }
  const btRaycastVehicle& vehicle() const { return *vehicle_; }
  int wheelCount() const { return vehicle_->getNumWheels(); }
  // The pose of wheel i's centre in the world, as of the last step.
  btTransform wheelTransform(int wheel) const;

 private:
  struct Plan;  // forces of one step, before they reach the wheels
  // Each axle's spring and damper factor for a level ride.
  std::vector<float> axleSpringShares(const btVector3& scale, const btVector3& centerOfMass) const;
  Plan plan(double seconds, const DriveCommand& command, float forwardSpeed);
  void updateSteering(double seconds, float request, float forwardSpeed);
  void applyToWheels(const Plan& plan, double seconds);
  void applyResistance(double seconds, float forwardSpeed, bool engineBraking);
  void holdStill(double seconds);
  void assistYaw(double seconds, float strength, float forwardSpeed);
  float speedLimitedLock(float forwardSpeed) const;  // radians

  btRigidBody* chassis_;
  CarTuning tuning_;
  WheelRaycaster raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  Gearbox gearbox_;
  float wheelbase_ = 1.0f;      // metres from the steered axle to the fixed axles' middle
  float steerAngle_ = 0.0f;     // radians of the front wheels, + right
  bool reverse_ = false;
  bool held_ = false;
  double standingOnPedal_ = 0.0;  // seconds stood still with the pedal asking for the other way
  CarStatus status_;
};

}  // namespace fw
