/*
 * Exposes a label's fields to reflection after the shared graphic ones, with setText as an
 * operation.
 */
#include "engine/ui/text.hpp"

#include "engine/core/reflection.hpp"

namespace fw {

void Text::reflect(Reflection& r) {
  reflectGraphic(r);
  r.field("text", text_);
  r.field("fontSize", fontSize);
  r.field("alignment", alignment);
  r.field("wrap", wrap);
  r.operation("setText", &Text::setText);
}

}  // namespace fw
