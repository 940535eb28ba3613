/*
 * Works out one angle per frame, straight from the drag or eased towards a target, and places its
 * object on a circle at that angle.
 */
#include "content/gameplay/hud_wheel_marker.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_layout.hpp"
#include "vehicle/mobile_buttons.hpp"

namespace fareway {

void HudWheelMarker::LateUpdate() {
  fw::MobileButtons* wheel = buttons.get();
  auto* layout = gameObject().getComponent<fw::RectLayout>();
  if (wheel == nullptr || layout == nullptr) return;
  if (wheel->wheelHeld()) {
    angle_ = wheel->shownWheelAngle();
  } else {
    const float lock = wheel->steeringWheelLock;
    // With a lock of 270 and keyLock 120, a shown angle of 135 gives a target of 60. The test
    // keeps a zero lock out of the division.
    const float target = lock > 0.0f ? wheel->shownWheelAngle() * keyLock / lock : 0.0f;
    const float step = turnSpeed * static_cast<float>(time().deltaTime());
    // Lands on the target once within a step, so the knob cannot overshoot and swing about it.
    angle_ = std::fabs(target - angle_) <= step ? target : angle_ + std::copysign(step, target - angle_);
  }
  const float turned = glm::radians(angle_);
  // Screen y grows downwards: twelve o'clock is up, and clockwise is a growing angle.
  layout->offset = {radius * std::sin(turned), -radius * std::cos(turned)};
}

void HudWheelMarker::reflect(fw::Reflection& r) {
  r.field("buttons", buttons);
  r.field("radius", radius);
  r.field("turnSpeed", turnSpeed);
  r.field("keyLock", keyLock);
  r.field("angle", angle_);
}

}  // namespace fareway
