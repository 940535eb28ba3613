#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class MobileButtons;
}

namespace fareway {

// The knob on the rim of the HUD's steering wheel. It stands where the wheel
// has turned to (twelve o'clock straight ahead, round clockwise to the
// right), so the player sees the wheel follow the drag and turn back when
// let go. It moves its own object, which is laid out from the wheel's middle.
class HudWheelMarker : public fw::Behaviour {
  FW_COMPONENT(HudWheelMarker)

 public:
  fw::Ref<fw::MobileButtons> buttons;  // whose wheel angle it shows
  float radius = 150.0f;               // reference pixels from the wheel's middle

  void LateUpdate() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
