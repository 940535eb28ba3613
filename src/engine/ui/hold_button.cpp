/*
 * Merges the presses of several pointers into one hold, making the down calls for the first to
 * arrive and the up calls once none is left.
 */
#include "engine/ui/hold_button.hpp"

#include <algorithm>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fw {

void HoldButton::pointerDown(PointerId pointer, const Vec2&, const Rect&) {
  if (std::find(holders_.begin(), holders_.end(), pointer) != holders_.end()) return;
  holders_.push_back(pointer);
  if (holders_.size() > 1) return;
  markPressed();
  onPointerDown.invoke(log());
}

void HoldButton::pointerUp(PointerId pointer, const Vec2&) {
  const auto it = std::find(holders_.begin(), holders_.end(), pointer);
  if (it == holders_.end()) return;
  holders_.erase(it);
  if (holders_.empty()) onPointerUp.invoke(log());
}

void HoldButton::releasePointers() {
  if (holders_.empty()) return;
  // Emptied before the calls run, so that they find held() false and a nested release returns
  // early.
  holders_.clear();
  onPointerUp.invoke(log());
}

void HoldButton::reflect(Reflection& r) {
  reflectSelectable(r);
  r.field("onPointerDown", onPointerDown);
  r.field("onPointerUp", onPointerUp);
}

}  // namespace fw
