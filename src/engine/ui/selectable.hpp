#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

// A control that takes pointer presses: a button or a slider. Its hit area is
// its object's rect. It takes presses while it is interactable and enabled on
// an object active in hierarchy; a control that is not interactable lets
// presses through to whatever lies under it.
class Selectable : public Behaviour {
 public:
  bool receivesFrameUpdates() const override { return false; }
  bool interactable = true;
  // Tints for the graphic on the control's own object.
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr double kPressedSeconds = 0.1;  // real seconds the pressed tint shows

  bool acceptsPress() const { return interactable && isActiveAndEnabled(); }
  // A pointer press at point (screen pixels) inside rect, this control's rect.
  // Called only when acceptsPress() holds.
  virtual void pointerPress(const Vec2& point, const Rect& rect) = 0;

  // Shown briefly after each press.
  bool pressedVisual() const;
  // The tint the renderer multiplies into the graphic on this object.
  Color tint() const;

 protected:
  void markPressed();
  void reflectSelectable(Reflection& r);

 private:
  double pressedAt_ = -1.0;  // real seconds since start, negative: never
};

}  // namespace fw
