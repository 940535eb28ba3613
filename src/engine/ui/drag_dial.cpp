#include "engine/ui/drag_dial.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

namespace {
constexpr float kDegreesPerRadian = 57.29577951308232f;
}

std::optional<float> DragDial::bearing(const Vec2& point) const {
  const Vec2 d = point - middle_;
  if (glm::length(d) <= deadRadius_) return std::nullopt;
  // Screen y grows downwards, so the angle grows clockwise as the player sees it.
  return std::atan2(d.y, d.x) * kDegreesPerRadian;
}

void DragDial::pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) {
  if (holder_) return;
  holder_ = pointer;
  middle_ = rect.center();
  deadRadius_ = kDeadShare * 0.5f * std::min(rect.width, rect.height);
  lastBearing_ = bearing(point);
  angle_ = restingAngle ? restingAngle() : 0.0f;
  if (maxAngle > 0.0f) angle_ = std::clamp(angle_, -maxAngle, maxAngle);
  markPressed();
  onGrab.invoke(log());
}

void DragDial::pointerMove(PointerId pointer, const Vec2& point) {
  if (holder_ != pointer) return;
  const std::optional<float> now = bearing(point);
  if (!now) {
    // Through the middle the bearing jumps; it counts again from where the pointer comes out.
    lastBearing_.reset();
    return;
  }
  if (!lastBearing_) {
    lastBearing_ = now;
    return;
  }
  // The shorter way round, so that a drag across the left side (where the
  // bearing wraps from 180 to -180) turns on smoothly.
  const float change = std::remainder(*now - *lastBearing_, 360.0f);
  lastBearing_ = now;
  float next = angle_ + change;
  if (maxAngle > 0.0f) next = std::clamp(next, -maxAngle, maxAngle);
  if (next == angle_) return;
  angle_ = next;
  onTurn.invoke(log(), angle_);
}

void DragDial::pointerUp(PointerId pointer, const Vec2&) {
  if (holder_ != pointer) return;
  releasePointers();
}

void DragDial::releasePointers() {
  if (!holder_) return;
  holder_.reset();
  lastBearing_.reset();
  onRelease.invoke(log());
}

void DragDial::reflect(Reflection& r) {
  reflectSelectable(r);
  r.field("maxAngle", maxAngle);
  r.field("onGrab", onGrab);
  r.field("onTurn", onTurn);
  r.field("onRelease", onRelease);
}

}  // namespace fw
