/*
 * Turns a fill amount into the part of an image that shows, either as a cut rectangle or as the
 * angle of a sector.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"

namespace fw {

namespace {
// NaN needs its own test, since std::clamp would hand it back unchanged.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Clamped on the way out too: the reflection writes the stored value directly.
float Image::fillAmount() const { return clamp01(fillAmount_); }

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

Rect Image::filledRect(const Rect& rect) const {
  const float amount = fillAmount();
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return {rect.x, rect.y, rect.width * amount, rect.height};
    case FillMethod::Vertical: {
      const float shown = rect.height * amount;
      // The top edge moves down so that the bottom one stays put: a rect at y 20 with height 100,
      // filled to 0.25, becomes y 95 with height 25.
      return {rect.x, rect.y + rect.height - shown, rect.width, shown};
    }
    case FillMethod::None:
    case FillMethod::Radial:
      break;
  }
  return rect;
}

float Image::filledDegrees() const { return fillMethod == FillMethod::Radial ? 360.0f * fillAmount() : 360.0f; }

void Image::reflect(Reflection& r) {
  reflectGraphic(r);
  r.field("fillAmount", fillAmount_);
  r.field("fillMethod", fillMethod);
}

}  // namespace fw
