/*
 * Works out how many screen pixels one reference pixel covers, and registers the canvas with the
 * UI module while it is enabled.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_module.hpp"

namespace fw {

float Canvas::scaleFor(const Vec2& reference, float matchWidthOrHeight, const Vec2& screenSize) {
  // Written as negated comparisons so that NaN is refused too; the early return keeps zero out of
  // the divisions and logarithms below.
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) {
    return 1.0f;
  }
  const float match = std::isnan(matchWidthOrHeight) ? 0.5f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending the logarithms keeps the scale symmetric: a screen twice as wide
  // and half as high as the reference scales by 1 at a match of 0.5.
  const float logWidth = std::log2(screenSize.x / reference.x);
  const float logHeight = std::log2(screenSize.y / reference.y);
  // For a 1920x1080 reference on a 3840x1080 screen the logarithms are 1 and 0, so a match of 0.5
  // gives a scale of about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::fitTurnedScaleFor(const Vec2& reference, const Vec2& screenSize) {
  if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screenSize.x > 0.0f) || !(screenSize.y > 0.0f)) {
    return 1.0f;
  }
  // A square counts as landscape here. A 1920x1080 reference on a 1080x1920 screen is turned and
  // scales by 1; unturned it would scale by 0.5625.
  const bool turn = (screenSize.y > screenSize.x) != (reference.y > reference.x);
  const Vec2 turned = turn ? Vec2(reference.y, reference.x) : reference;
  return std::min(screenSize.x / turned.x, screenSize.y / turned.y);
}

float Canvas::scaleFactor(const Vec2& screenSize) const {
  if (scaling == Scaling::FitTurnedReference) return fitTurnedScaleFor(referenceResolution, screenSize);
  return scaleFor(referenceResolution, matchWidthOrHeight, screenSize);
}

void Canvas::OnEnable() {
  if (auto* ui = runtime().module<UiModule>()) ui->addCanvas(*this);
}

void Canvas::OnDisable() {
  // Unlike OnEnable, this allows for there being no runtime any more.
  if (Runtime* r = runtimePtr()) {
    if (auto* ui = r->module<UiModule>()) ui->removeCanvas(*this);
  }
}

void Canvas::reflect(Reflection& r) {
  r.field("sortOrder", sortOrder);
  r.field("matchWidthOrHeight", matchWidthOrHeight);
  r.field("keyboardNavigation", keyboardNavigation);
}

}  // namespace fw
