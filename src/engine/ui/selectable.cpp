#include "engine/ui/selectable.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

void Selectable::markPressed() {
  if (Runtime* r = runtimePtr()) pressedAt_ = r->time().realtimeSinceStartup();
}

bool Selectable::pressedVisual() const {
  Runtime* r = runtimePtr();
  if (r == nullptr || pressedAt_ < 0.0) return false;
  return r->time().realtimeSinceStartup() - pressedAt_ < kPressedSeconds;
}

Color Selectable::tint() const {
  if (!interactable) return disabledColor;
  return pressedVisual() ? pressedColor : normalColor;
}

void Selectable::reflectSelectable(Reflection& r) { r.field("interactable", interactable); }

}  // namespace fw
