#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace fw {

class Reflection;

// One axle of the car: a left and a right wheel, mirrored about the centre
// line. Positions are in the car object's own frame (x right, y up, z
// forward, origin on the road under the middle of the car) and scale with it.
struct Axle {
  float z = 0.0f;           // metres along the car from the object's origin, + ahead
  float halfTrack = 1.0f;   // metres from the centre line to each wheel
  float steering = 0.0f;    // share of the steering angle: 1 front axle, 0 fixed, < 0 counter-steers
  bool driven = false;      // the engine drives this axle's wheels
  bool handbrake = false;   // the handbrake acts on this axle's wheels

  void reflect(Reflection& r);
};

// Everything that makes the car drive the way it does. The defaults are a
// two-axle 12 m city bus of about 11 t on dual rear tyres, 2.5 m wide, whose
// object origin is on the road under the middle of the bus; the rigid body's
// mass is the car's mass. Lengths scale with the car object.
struct CarTuning {
  std::vector<Axle> axles{
      {3.4f, 1.05f, 1.0f, false, false},  // front, steered
      {-2.6f, 1.0f, 0.0f, true, true},    // rear, driven, dual tyres
  };
  // The body's centre of mass in the object's frame, metres, when
  // placeCenterOfMass is on; otherwise the colliders' centre stays.
  bool placeCenterOfMass = true;
  Vec3 centerOfMass{0.0f, 1.2f, -0.3f};

  // Wheels and suspension. Stiffness and damping are per unit of the car's
  // mass, so a heavier body keeps the same ride.
  float wheelRadius = 0.5f;             // metres
  float mountHeight = 0.78f;            // metres above the object's origin where the suspension is mounted
  float suspensionRestLength = 0.4f;    // metres from the mount to the wheel centre, unloaded
  float suspensionTravel = 0.22f;       // metres the suspension compresses past rest before its bump stop
  float suspensionStiffness = 20.0f;    // newtons per metre per kilogram of car, each wheel
  float compressionDamping = 1.6f;      // newton-seconds per metre per kilogram, while compressing
  float reboundDamping = 2.4f;          // newton-seconds per metre per kilogram, while extending
  float maxSuspensionForce = 120000.0f; // newtons, each wheel
  // Air suspension that keeps the body level: each axle's springs and
  // dampers are sized for the share of the weight it carries, so a centre of
  // mass nearer one axle does not tilt the bus. The stiffness and damping
  // above are then the averages over all wheels.
  bool levelRide = true;
  float tyreGrip = 1.0f;                // friction coefficient of the tyres on the road
  float rollInfluence = 0.3f;           // 0..1: how much of the cornering force rolls the body

  // Engine and gearbox.
  float enginePower = 190000.0f;        // watts at the wheels
  float maxDriveForce = 19000.0f;       // newtons at the wheels, all driven wheels together
  float maxSpeedKmh = 90.0f;            // km/h, the governor's limit
  // Reverse is brisk, so that backing out of a misjudged corner takes a
  // moment, not a manoeuvre: 20 km/h within 2 s of standing on the pedal.
  float reverseForce = 48000.0f;        // newtons at the wheels in reverse
  float maxReverseSpeedKmh = 25.0f;     // km/h
  float engineBrakeForce = 2500.0f;     // newtons while rolling in gear with the pedal up
  std::vector<float> upshiftKmh{14.0f, 26.0f, 40.0f, 55.0f, 70.0f};  // km/h; one gear more than entries
  float idleRpm = 650.0f;               // revolutions per minute
  float maxRpm = 2300.0f;               // revolutions per minute at the top of each gear

  // Brakes and resistance.
  float brakeForce = 60000.0f;          // newtons, all wheels together at full pedal
  float handbrakeForce = 45000.0f;      // newtons, handbrake axles together
  float holdForce = 80000.0f;           // newtons: the brakes that keep a standing car still
  float holdSpeedKmh = 0.8f;            // km/h: below this, with no pedal asking to move, the car is held
  float reverseDelay = 0.4f;            // seconds standing on the brake before the gearbox selects reverse
  float rollingResistance = 0.015f;     // share of the car's weight that resists rolling
  float dragArea = 4.5f;                // square metres: drag coefficient times frontal area

  // Steering.
  float maxSteerAngle = 38.0f;          // degrees of the steered wheels at full lock
  float steerSpeed = 1.6f;              // full locks per second the steering can turn
  float maxCorneringAccel = 4.0f;       // m/s^2: the steering lock shrinks with speed to stay below this
  float minSteerAngle = 5.0f;           // degrees: the lock never shrinks below this

  // What is wrong with these values for driving, or empty when nothing is.
  std::string problem() const;

  void reflect(Reflection& r);
};

}  // namespace fw
