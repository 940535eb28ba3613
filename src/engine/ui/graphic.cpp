/*
 * Supplies what drawn elements share: a screen rectangle worked out from the layout on each call,
 * and the common reflected fields.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/reflection.hpp"
#include "engine/ui/rect_layout.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {

Rect Graphic::screenRect() const {
  return RectLayout::placementOf(gameObject(), UiModule::screenOf(runtimePtr())).rect;
}

void Graphic::reflectGraphic(Reflection& r) {
  r.field("color", color);
  r.field("raycastTarget", raycastTarget);
}

}  // namespace fw
