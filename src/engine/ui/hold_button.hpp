#pragma once

#include <vector>

#include "engine/ui/call_list.hpp"
#include "engine/ui/selectable.hpp"

namespace fw {

// A control that acts for as long as it is held, such as a pedal: a
// pointer's down on it makes the onPointerDown calls, and that pointer
// leaving the screen, wherever it is by then, the onPointerUp calls. Several
// pointers may hold it at once; it is let go when the last of them leaves.
// When it stops taking pointers while held (not interactable, disabled,
// inactive, destroyed) it is let go at once and makes the onPointerUp calls
// then, so nothing it drives stays held.
//
// A press (press(), or a pointer that touches and leaves between two frames)
// is a down and an up in one go.
class HoldButton : public Selectable {
  FW_COMPONENT(HoldButton)

 public:
  CallList onPointerDown;
  CallList onPointerUp;

  bool held() const override { return !holders_.empty(); }

  void pointerDown(PointerId pointer, const Vec2& point, const Rect& rect) override;
  void pointerUp(PointerId pointer, const Vec2& point) override;
  void releasePointers() override;

  void reflect(Reflection& r) override;

 private:
  std::vector<PointerId> holders_;  // in the order they came down
};

}  // namespace fw
