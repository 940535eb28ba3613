#pragma once

namespace fw {

// What the car reports after each physics step, for the dashboard, sounds,
// cameras and tests.
struct CarStatus {
  float speedKmh = 0.0f;       // km/h along the car's heading, negative when rolling backwards
  int gear = 0;                // -1 reverse, 0 neutral (engine off), 1.. forward gears
  float engineRpm = 0.0f;      // revolutions per minute, 0 with the engine off
  float steerAngle = 0.0f;     // degrees of the front wheels, + to the right
  int wheelsOnGround = 0;      // wheels whose suspension touches something solid
  bool held = false;           // standing, kept still by the brakes
  bool reversing = false;      // the gearbox has reverse selected
};

}  // namespace fw
