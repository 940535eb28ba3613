#pragma once

#include "engine/core/signal.hpp"
#include "engine/ui/call_list.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

// A push button: a press makes its bound calls, then tells its code listeners.
class Button : public Selectable {
  FW_COMPONENT(Button)

 public:
  CallList onClick;
  Signal<> clicked;

  // A press as a pointer makes it: false, and nothing happens, when the button
  // is not interactable, disabled or on an inactive object.
  bool press();
  void pointerPress(const Vec2& point, const Rect& rect) override;

  void reflect(Reflection& r) override;
};

}  // namespace fw
