#pragma once

#include <functional>
#include <optional>

#include "engine/ui/call_list.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

// A control turned by dragging round its middle, as a steering wheel is. A
// pointer's down on it grabs it (the onGrab calls); each move of that
// pointer turns it by the change of the pointer's bearing from the middle
// (degrees, clockwise on the screen positive), and when its angle changes
// the onTurn calls receive the new angle; the pointer leaving the screen,
// wherever it is by then, lets go (the onRelease calls). One pointer turns it
// at a time: while it is held, other pointers' downs on it do nothing. When
// it stops taking pointers while held (not interactable, disabled, inactive,
// destroyed) it is let go at once and makes the onRelease calls then.
class DragDial : public Selectable {
  FW_COMPONENT(DragDial)

 public:
  // Share of the dial's half size round its middle where a pointer's bearing
  // is too unsteady to read: moves in there do not turn it.
  static constexpr float kDeadShare = 0.15f;

  CallList onGrab;
  CallList onTurn;  // calls without a fixed argument receive the angle (degrees)
  CallList onRelease;
  float maxAngle = 0.0f;  // degrees it turns to either way; 0 or less: no limit
  // The angle (degrees) a grab turns on from: that of whatever the dial
  // turns, which may have turned back on its own since the last release.
  // Unset, each grab starts from 0.
  std::function<float()> restingAngle;

  // Degrees it stands at: from the grab on, where the pointer turned it.
  float angle() const { return angle_; }
  bool held() const override { return holder_.has_value(); }

  void pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) override;
  void pointerMove(PointerId pointer, const Vec2& point) override;
  void pointerUp(PointerId pointer, const Vec2& point) override;
  void releasePointers() override;

  void reflect(Reflection& r) override;

 private:
  // The pointer's bearing from the middle; none in the dead middle.
  std::optional<float> bearing(const Vec2& point) const;

  std::optional<PointerId> holder_;
  Vec2 middle_{0.0f};        // screen pixels, taken at the grab
  float deadRadius_ = 0.0f;  // screen pixels
  std::optional<float> lastBearing_;  // degrees
  float angle_ = 0.0f;                // degrees
};

}  // namespace fw
