/*
 * Keeps a value inside a range and lets one pointer drag it. A down stores the pointer and the
 * rect, and later moves turn their x into a value through valueAt; setValue then constrains it and
 * notifies if it changed.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

float Slider::constrain(float value) const {
  // The limits may be given in reverse, with minValue above maxValue; clamp needs them in order.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  float v = std::isnan(value) ? lo : std::clamp(value, lo, hi);
  // Rounding can leave the range, hence the second clamp: from 0.5 to 2.5, the value 2.5 rounds to
  // 3 and comes back to 2.
  if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
  return v;
}

void Slider::setValueWithoutNotify(float value) { value_ = constrain(value); }

void Slider::setValue(float value) {
  const float next = constrain(value);
  // Compared after constraining, so a drag that stays within one whole number notifies nobody.
  if (next == value_) return;
  // Stored before the calls, so listeners that read value() see the new one.
  value_ = next;
  if (runtimePtr() == nullptr) return;
  onValueChanged.invoke(log(), value_);
  valueChanged.raise(value_);
}

float Slider::normalizedValue() const {
  const float range = maxValue - minValue;
  if (std::abs(range) < 1e-12f) return 0.0f;
  // A reversed range works too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

float Slider::valueAt(float x) const {
  const float t = rect_.width > 0.0f ? std::clamp((x - rect_.x) / rect_.width, 0.0f, 1.0f) : 0.0f;
  return minValue + (maxValue - minValue) * t;
}

void Slider::pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) {
  markPressed();
  holder_ = pointer;
  // Must be set before valueAt, which measures against it. A later down from another pointer takes
  // over the drag, and the first pointer's moves are then ignored.
  rect_ = rect;
  setValue(valueAt(point.x));
}

void Slider::pointerMove(PointerId pointer, const Vec2& point) {
  if (holder_ == pointer) setValue(valueAt(point.x));
}

void Slider::pointerUp(PointerId pointer, const Vec2&) {
  if (holder_ == pointer) holder_.reset();
}

void Slider::reflect(Reflection& r) {
  reflectSelectable(r);
  r.field("value", value_);
  r.field("minValue", minValue);
  r.field("maxValue", maxValue);
  r.field("wholeNumbers", wholeNumbers);
  r.field("onValueChanged", onValueChanged);
  r.operation("setValue", &Slider::setValue);
}

}  // namespace fw
