#pragma once

#include <optional>

#include "engine/core/signal.hpp"
#include "engine/ui/call_list.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

// A horizontal slider from minValue (left) to maxValue (right). A pointer's
// down on it moves the value to that point, and the value follows the
// pointer while it is dragged. Every change of the value makes the
// bound calls (those without a fixed argument receive the value) and tells the
// code listeners; setting the value it already has changes nothing.
class Slider : public Selectable {
  FW_COMPONENT(Slider)

 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;  // values are rounded to whole numbers
  CallList onValueChanged;
  Signal<float> valueChanged;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers). Notifies only in a
  // live scene: values set while a scene is being built are its start values.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  // 0 at minValue to 1 at maxValue (0 for an empty range).
  float normalizedValue() const;

  bool held() const override { return holder_.has_value(); }
  void pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) override;
  void pointerMove(PointerId pointer, const Vec2& point) override;
  void pointerUp(PointerId pointer, const Vec2& point) override;
  void releasePointers() override { holder_.reset(); }
  void reflect(Reflection& r) override;

 private:
  float constrain(float value) const;
  // The value at a screen x in the slider's rect.
  float valueAt(float x) const;

  float value_ = 0.0f;
  std::optional<PointerId> holder_;  // the pointer dragging it
  Rect rect_;                        // screen pixels, taken at the down
};

}  // namespace fw
