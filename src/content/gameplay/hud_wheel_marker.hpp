#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class MobileButtons;
}

namespace fareway {

// The knob on the rim of the HUD's steering wheel. It stands where the wheel
// has turned to (twelve o'clock straight ahead, round clockwise to the
// right) for the steering from any device: under a finger it follows the
// drag exactly; steered by the keyboard or a gamepad it turns at the wheel's
// turning speed to the steering's share of keyLock, so a key press swings it
// round rather than making it jump. It moves its own object, which is laid out from the wheel's
// middle.
class HudWheelMarker : public fw::Behaviour {
  FW_COMPONENT(HudWheelMarker)

 public:
  fw::Ref<fw::MobileButtons> buttons;  // whose steering it shows
  float radius = 150.0f;               // reference pixels from the wheel's middle
  float turnSpeed = 720.0f;  // degrees per second it turns towards the steering when no finger holds it
  // Degrees it shows at full lock from the keys or a stick: a knob at the
  // wheel's true 270 stood at nine o'clock, which reads as a left turn.
  float keyLock = 120.0f;

  // Degrees it shows now.
  float angle() const { return angle_; }

  void LateUpdate() override;
  void reflect(fw::Reflection& r) override;

 private:
  float angle_ = 0.0f;  // degrees, + clockwise
};

}  // namespace fareway
