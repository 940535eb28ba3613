#pragma once

#include "engine/core/signal.hpp"
#include "engine/ui/call_list.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

// A push button: a pointer's down on it is a press, which makes its bound
// calls, then tells its code listeners. For a control that acts for as long
// as it is held, see HoldButton.
class Button : public Selectable {
  FW_COMPONENT(Button)

 public:
  CallList onClick;
  Signal<> clicked;

  // A press as a pointer makes it: false, and nothing happens, when the button
  // is not interactable, disabled or on an inactive object.
  bool press() override;
  void pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) override;

  void reflect(Reflection& r) override;
};

}  // namespace fw
