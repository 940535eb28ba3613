#pragma once

namespace fw {

// What the car reports after each physics step, for the dashboard, sounds,
// cameras and tests.
struct CarStatus {
  float speedKmh = 0.0f;       // km/h along the car's heading, negative when rolling backwards
  int gear = 0;                // -1 reverse, 0 neutral (engine off), 1.. forward gears
  float engineRpm = 0.0f;      // revolutions per minute, 0 with the engine off
  float throttle = 0.0f;       // 0..1: the share of the engine's pull in use (its load), 0 coasting or braking
  float steerAngle = 0.0f;     // degrees of the front wheels, + to the right
  float lateralAccel = 0.0f;   // m/s^2 of cornering, + turning right
  float wheelSlip = 0.0f;      // 0..1: how far the most sliding tyre on the road is past its grip, 0 gripping
  int wheelsOnGround = 0;      // wheels whose suspension touches something solid
  bool held = false;           // standing, kept still by the brakes
  bool reversing = false;      // the gearbox has reverse selected
};

}  // namespace fw
