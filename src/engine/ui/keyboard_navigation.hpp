#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect.hpp"

namespace fw {

class Input;
class Selectable;
class UiModule;

// The keyboard (and a gamepad's buttons) on the screen-space UI, in the
// input phase after the pointers:
//
// - Shortcut keys. A key in a control's shortcutKeys presses it as a tap at
//   its middle would, while such a tap would reach it (it is on show,
//   interactable and nothing lies over it). Each key press goes to one
//   control, the topmost.
// - A focus on the canvases that take keyboard navigation. The arrow keys
//   (or the pad's D-pad) move it to the nearest control in that direction,
//   Tab to the next in reading order (with Shift, the one before); Enter,
//   Space or the pad's A press the focused control; left and right move a
//   focused slider by a tenth of its range. The first of these keys puts the
//   focus on the screen's first control (Selectable::firstFocus, which a
//   first Enter presses as well), or else the control nearest the screen's
//   middle. Once the keyboard has a focus it keeps one: when the focused
//   control goes (another screen comes up), the focus moves to the new
//   screen's first control, as soon as one is on show. A pointer's down ends it; the
//   renderer frames the focused control.
class KeyboardNavigation {
 public:
  void inputPhase(UiModule& ui, const Input& input);
  Selectable* focused() const;
  void clearFocus();

 private:
  struct Target {
    Ref<Selectable> control;
    Rect rect;
    bool navigable = false;  // on a canvas that takes keyboard navigation
  };
  // The controls a tap at their middle reaches now, bottom first.
  static std::vector<Target> reachable(const UiModule& ui);
  bool pressShortcuts(const std::vector<Target>& targets, const Input& input);
  // middle: the screen's, in pixels.
  void navigate(const std::vector<Target>& targets, const Input& input, const Vec2& middle);
  const Target* find(const std::vector<Target>& targets, const Selectable* control) const;
  // A screen's firstFocus control, else the one nearest the middle.
  static const Target* startingFocus(const std::vector<Target>& targets, const Vec2& middle);
  static const Target* nextInDirection(const std::vector<Target>& targets, const Target& from,
                                       const Vec2& direction);
  static const Target* nextInOrder(const std::vector<Target>& targets, const Target& from, bool backwards);

  Ref<Selectable> focus_;
};

}  // namespace fw
