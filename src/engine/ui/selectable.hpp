#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/input.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

// A control that takes pointers: a button, a hold button, a drag dial or a
// slider. Its hit area is its object's rect. It takes pointer downs while it
// is interactable and enabled on an object active in hierarchy; a control
// that is not interactable lets them through to whatever lies under it.
//
// The control that takes a pointer's down keeps that pointer: its moves and
// its up come to this control wherever they are on the screen. A control
// that stops taking pointers while it holds some (made not interactable,
// disabled, deactivated, destroyed) lets go of them at once, as if they had
// left the screen, so nothing it drives stays held.
class Selectable : public Behaviour {
 public:
  bool receivesFrameUpdates() const override { return false; }
  bool interactable = true;
  // Tints for the graphic on the control's own object.
  Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  static constexpr double kPressedSeconds = 0.1;  // real seconds the pressed tint shows
  // Keys (names as the input has them: "escape", "return", "r") whose press
  // presses the control as a tap at its middle would, while a tap there
  // would reach it (see KeyboardNavigation).
  std::vector<std::string> shortcutKeys;
  // The keyboard's focus starts here on its screen, rather than on the
  // control nearest the middle, and a first Enter presses it. Of several on
  // show, the last in reading order.
  bool firstFocus = false;

  bool acceptsPress() const { return interactable && isActiveAndEnabled(); }

  // A pointer's down at point (screen pixels) inside rect, this control's
  // rect. Called only when acceptsPress() holds.
  virtual void pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) = 0;
  // The later moves and the up of a pointer whose down this control took.
  // A control ignores pointers it does not hold (those it has let go of).
  virtual void pointerMove(PointerId, const Vec2&) {}
  virtual void pointerUp(PointerId, const Vec2&) {}
  // Lets go of every pointer it holds, as if they had left the screen.
  virtual void releasePointers() {}
  // A pointer holds it down now.
  virtual bool held() const { return false; }

  // A press as a pointer makes it, down and at once up again at the middle
  // of the control, wherever it is on the screen: false, and nothing happens,
  // when the control does not take presses.
  virtual bool press();

  // Shown while held, and briefly after each press.
  bool pressedVisual() const;
  // The tint the renderer multiplies into the graphic on this object.
  Color tint() const;

  void OnDisable() override { releasePointers(); }

 protected:
  void markPressed();
  void reflectSelectable(Reflection& r);

 private:
  double pressedAt_ = -1.0;  // real seconds since start, negative: never
};

}  // namespace fw
