/*
 * Gathers raw key and pointer reports as they arrive and turns them into one steady picture for
 * each frame. The report methods change only the live state (down_, downPointers_) and the pending
 * lists, while the script-side queries for keys and pointers read what beginFrame last built.
 * Calling beginFrame once a frame is therefore what makes new reports visible, and a second call
 * would already drop the presses and events of the first. Axes stand apart: a value set is read
 * back at once.
 */
#include "engine/core/input.hpp"

#include <algorithm>

namespace fw {

bool Input::isKeyName(std::string_view key) {
  static constexpr std::string_view kNamed[] = {
      "escape", "space", "return", "tab", "backspace", "delete", "insert", "home", "end", "pageup",
      "pagedown", "left", "right", "up", "down", "left shift", "right shift", "left ctrl", "right ctrl",
      "left alt", "right alt", "keypad enter",
      // the gamepad's buttons, as the platform reports them
      "pad-a", "pad-start", "pad-up", "pad-down", "pad-left", "pad-right"};
  // A single character is settled here, so "f" is a letter and never reaches the function keys
  // below.
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  for (std::string_view named : kNamed) {
    if (key == named) return true;
  }
  // f1 to f12
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
    int n = 0;
    for (char c : key.substr(1)) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + (c - '0');
    }
    // The first digit may not be 0, so "f1" and "f12" pass while "f01" and "f13" do not.
    return key[1] != '0' && n >= 1 && n <= 12;
  }
  return false;
}

void Input::reportKeyDown(std::string_view key) {
  auto [it, inserted] = down_.emplace(key);
  // A repeated down of a held key inserts nothing, so key repeat makes no new press.
  if (inserted) downSinceLastFrame_.emplace(key);
}

void Input::reportKeyUp(std::string_view key) { down_.erase(std::string(key)); }

// The result points into downPointers_ and is good only until a pointer is added or removed.
PointerState* Input::downPointer(PointerId pointer) {
  const auto it = std::find_if(downPointers_.begin(), downPointers_.end(),
                               [&](const PointerState& p) { return p.pointer == pointer; });
  return it != downPointers_.end() ? &*it : nullptr;
}

void Input::reportPointerDown(PointerId pointer, const Vec2& position) {
  if (const PointerState* stale = downPointer(pointer)) {
    const Vec2 where = stale->position;  // a copy: the up removes it
    reportPointerUp(pointer, where);
  }
  downPointers_.push_back({pointer, position});
  pendingEvents_.push_back({pointer, PointerPhase::Down, position});
}

void Input::reportPointerMove(PointerId pointer, const Vec2& position) {
  PointerState* down = downPointer(pointer);
  if (down == nullptr) return;
  down->position = position;
  // A fast drag sends many moves a frame; only where it got to matters.
  for (auto e = pendingEvents_.rbegin(); e != pendingEvents_.rend(); ++e) {
    // Events of other fingers are stepped over; the search ends at this pointer's own latest
    // event. Moves to 10, 20 and 30 leave one move at 30, but a move right after a down is added,
    // so the down keeps its position.
    if (e->pointer != pointer) continue;
    if (e->phase == PointerPhase::Move) {
      e->position = position;
      return;
    }
    break;
  }
  pendingEvents_.push_back({pointer, PointerPhase::Move, position});
}

void Input::reportPointerUp(PointerId pointer, const Vec2& position) {
  if (downPointer(pointer) == nullptr) return;
  std::erase_if(downPointers_, [&](const PointerState& p) { return p.pointer == pointer; });
  pendingEvents_.push_back({pointer, PointerPhase::Up, position});
}

void Input::reportPointerPress(const Vec2& position) {
  reportPointerDown(kTap, position);
  reportPointerUp(kTap, position);
}

void Input::releaseAll() {
  // downSinceLastFrame_ stays, so a key pressed since the last frame still counts once in the
  // next.
  down_.clear();
  while (!downPointers_.empty()) {
    const PointerState p = downPointers_.front();  // a copy: the up removes it
    reportPointerUp(p.pointer, p.position);
  }
  for (auto& a : axes_) a.second = 0.0f;
}

void Input::beginFrame() {
  // A key tapped between two frames still counts as pressed and held once.
  held_ = down_;
  held_.insert(downSinceLastFrame_.begin(), downSinceLastFrame_.end());
  // The swap must come after held_ has taken these keys; the clear then throws away the previous
  // frame's presses, which the swap brought over.
  pressed_.swap(downSinceLastFrame_);
  downSinceLastFrame_.clear();

  events_.swap(pendingEvents_);
  pendingEvents_.clear();
  // Pointers the same way, in the order they touched: first those down since
  // before this frame's events, then those that touched in them.
  const auto touchedNow = [&](PointerId id) {
    return std::any_of(events_.begin(), events_.end(), [&](const PointerEvent& e) {
      return e.pointer == id && e.phase == PointerPhase::Down;
    });
  };
  const auto listed = [&](PointerId id) {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const PointerState& p) { return p.pointer == id; });
  };
  pointers_.clear();
  for (const PointerState& p : downPointers_) {
    if (!touchedNow(p.pointer)) pointers_.push_back(p);
  }
  for (const PointerEvent& e : events_) {
    // A pointer that touched twice in one frame has two downs but is listed once.
    if (e.phase != PointerPhase::Down || listed(e.pointer)) continue;
    if (const PointerState* now = downPointer(e.pointer)) {
      pointers_.push_back(*now);
      continue;
    }
    // It has left again: where it did.
    const auto up = std::find_if(events_.rbegin(), events_.rend(), [&](const PointerEvent& u) {
      return u.pointer == e.pointer && u.phase == PointerPhase::Up;
    });
    pointers_.push_back({e.pointer, up->position});
  }
}

// An axis never set reads as 0, the same as one at rest.
float Input::axis(std::string_view name) const {
  for (const auto& [n, v] : axes_) {
    if (n == name) return v;
  }
  return 0.0f;
}

void Input::setAxis(std::string_view name, float value) {
  for (auto& [n, v] : axes_) {
    if (n == name) {
      v = value;
      return;
    }
  }
  axes_.emplace_back(std::string(name), value);
}

}  // namespace fw
