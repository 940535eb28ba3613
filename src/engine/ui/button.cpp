/*
 * An accepted press is marked first, then runs the onClick calls and lastly raises clicked;
 * pointerDown takes the same path.
 */
#include "engine/ui/button.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

bool Button::press() {
  if (!acceptsPress()) return false;
  markPressed();
  onClick.invoke(log());
  clicked.raise();
  return true;
}

void Button::pointerDown(PointerId, const Vec2&, const Rect&) { press(); }

void Button::reflect(Reflection& r) {
  reflectSelectable(r);
  r.field("onClick", onClick);
}

}  // namespace fw
