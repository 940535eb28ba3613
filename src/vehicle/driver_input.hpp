#pragma once

namespace fw {

// What the driver asks of the car this frame, whoever the driver is (the
// on-screen controls with the keyboard and gamepad, or the autopilot).
struct DriverInput {
  float gas = 0.0f;        // 0..1 pedal
  float brake = 0.0f;      // 0..1 pedal; held at a standstill it selects reverse
  float steer = 0.0f;      // -1 full left .. 1 full right
  bool handbrake = false;  // the handbrake, which never selects reverse

  bool operator==(const DriverInput&) const = default;
  bool idle() const { return gas == 0.0f && brake == 0.0f && steer == 0.0f && !handbrake; }
};

}  // namespace fw
