#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "vehicle/car_status.hpp"
#include "vehicle/car_tuning.hpp"
#include "vehicle/driver_input.hpp"

namespace fw {

class Rigidbody;

// Drives the rigid body on the same object as a car: wheels on raycast
// suspension, an engine that can be started and killed, an automatic gearbox
// with reverse, brakes, steering and a steering assist.
//
// The driver's pedals and steering come in through setInput() every frame
// (the on-screen controls, or the autopilot); the car applies them in every
// fixed physics step. A killed engine gives no drive force: the car rolls on
// and slows to a stop by itself, or brakes. A car standing still with no
// pedal asking it to move is held by its brakes, on the flat and on slopes.
// Holding the brake at a standstill selects reverse (the brake pedal then
// drives backwards and the gas pedal brakes); the gas pedal at a standstill
// selects forward again.
//
// While the rigid body is kinematic or out of the world the car does nothing.
class CarController : public Behaviour {
  FW_COMPONENT(CarController)

 public:
  CarController();
  ~CarController() override;

  // Scene data; read when the car first drives, and again after applyTuning().
  CarTuning tuning;
  // The engine runs: the gas pedal drives. Scenes set it for a car that
  // starts with its engine off; startEngine() and killEngine() switch it.
  bool engineRunning = true;
  // The steering assist's angular-velocity strength, 0..1: the share of the
  // yaw rate beyond what the steering asks for that is taken away every
  // 1/60 s while the wheels are on the ground. 0 switches the assist off.
  float steeringAssistStrength = 0.1f;
  // A cap on the forward speed below the governor's, km/h, for a car that
  // has to slow down where it is (a bus nearing its stop): at the cap the
  // drive fades out, and above it the brakes ease the car down to it, more
  // gently than a stamp on the pedal. None: no cap.
  std::optional<float> speedCapKmh;

  void startEngine() { engineRunning = true; }
  void killEngine() { engineRunning = false; }
  // Rebuilds the wheels from tuning before the next physics step.
  void applyTuning();

  // What the driver asks for, kept until the next call.
  void setInput(const DriverInput& input) { input_ = input; }
  const DriverInput& driverInput() const { return input_; }

  // As of the last physics step.
  const CarStatus& status() const { return status_; }
  float speedKmh() const { return status_.speedKmh; }
  // The wheels as of the last physics step, for drawing them: how many, and
  // each one's centre and turn (steering and rolling) in the world. None
  // before the car has first driven.
  int wheelCount() const;
  Vec3 wheelPosition(int wheel) const;
  Quat wheelRotation(int wheel) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void reflect(Reflection& r) override;

 private:
  struct Drive;
  Rigidbody* findBody();
  void physicsStep(double seconds);
  void afterStep();
  // Logs once why the car cannot drive.
  void report(const std::string& problem);

  DriverInput input_;
  CarStatus status_;
  std::unique_ptr<Drive> drive_;
};

}  // namespace fw
