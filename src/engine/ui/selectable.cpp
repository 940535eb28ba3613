/*
 * Gives controls a simulated tap and the choice of their tint. markPressed stamps the real time of
 * a press, and pressedVisual compares it with the clock, so even a tap that is down and up at once
 * shows for a moment.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {

bool Selectable::press() {
  if (!acceptsPress()) return false;
  const Rect rect = RectLayout::placementOf(gameObject(), UiModule::screenOf(runtimePtr())).rect;
  pointerDown(Input::kTap, rect.center(), rect);
  // The down's calls may have put the control away; the up comes all the same.
  pointerUp(Input::kTap, rect.center());
  return true;
}

void Selectable::markPressed() {
  if (Runtime* r = runtimePtr()) pressedAt_ = r->time().realtimeSinceStartup();
}

bool Selectable::pressedVisual() const {
  if (held()) return true;
  Runtime* r = runtimePtr();
  if (r == nullptr || pressedAt_ < 0.0) return false;
  // With 0.1 seconds to show, a press stamped at 5.00 still tints at 5.05 and no longer at 5.10.
  return r->time().realtimeSinceStartup() - pressedAt_ < kPressedSeconds;
}

Color Selectable::tint() const {
  // Checked first, so a disabled control shows no pressed tint, however recent its press.
  if (!interactable) return disabledColor;
  return pressedVisual() ? pressedColor : normalColor;
}

void Selectable::reflectSelectable(Reflection& r) { r.field("interactable", interactable); }

}  // namespace fw
