#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/input_sink.hpp"
#include "engine/core/math.hpp"

namespace fw {

enum class PointerPhase {
  Down,  // touches the screen (the mouse's main button goes down)
  Move,  // moves while down
  Up     // leaves the screen
};

struct PointerEvent {
  PointerId pointer = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position;  // screen pixels, origin top left

  bool operator==(const PointerEvent&) const = default;
};

// A pointer that is down, and where it is.
struct PointerState {
  PointerId pointer = 0;
  Vec2 position;  // screen pixels, origin top left

  bool operator==(const PointerState&) const = default;
};

// Keys and pointers as values. A backend (window or scenario) reports raw
// downs, moves and ups at any time; beginFrame() turns them into this frame's
// held and pressed keys and pointer events, so every script of a frame sees
// the same input.
class Input final : public InputSink {
 public:
  static constexpr PointerId kMouse = -1;  // the mouse's main button
  static constexpr PointerId kTap = -2;    // presses reported whole

  // Key names are lower case: "escape", "space", "left", "a", "f11"...
  // Whether it names a key as the window reports it (SDL's name in lower
  // case): letters, digits, arrows, function keys, space, escape, return,
  // tab, backspace, delete, insert, home, end, pageup, pagedown, and the
  // left and right shift, ctrl and alt keys.
  static bool isKeyName(std::string_view key);
  void reportKeyDown(std::string_view key) override;
  void reportKeyUp(std::string_view key) override;

  // Pointers, positions in screen pixels with the origin top left. A down of
  // a pointer that is already down lifts it first; moves and ups of a pointer
  // that is not down are dropped (a hovering mouse, an up whose down the ads
  // took). Moves of a pointer between two frames merge into its last one.
  void reportPointerDown(PointerId pointer, const Vec2& position) override;
  void reportPointerMove(PointerId pointer, const Vec2& position) override;
  void reportPointerUp(PointerId pointer, const Vec2& position) override;
  // A whole press at one position: a down and an up of kTap.
  void reportPointerPress(const Vec2& position);

  // Lets go of every key, pointer and axis (the window lost focus, and their
  // releases will never come): held pointers get their ups.
  void releaseAll();

  void beginFrame();

  bool getKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  bool getKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
  // Some key went down this frame.
  bool anyKeyDown() const { return !pressed_.empty(); }
  // This frame's pointer downs, moves and ups, in the order they came.
  const std::vector<PointerEvent>& pointerEvents() const { return events_; }
  // The pointers down in this frame, in the order they touched: those still
  // down, and those that touched and left since the last frame (where they
  // left), which count once, as a tapped key does.
  const std::vector<PointerState>& pointers() const { return pointers_; }

  // Analogue driving axes in [-1, 1] from a gamepad; 0 without one.
  float axis(std::string_view name) const;
  void setAxis(std::string_view name, float value) override;

 private:
  PointerState* downPointer(PointerId pointer);

  std::unordered_set<std::string> down_;
  std::unordered_set<std::string> downSinceLastFrame_;
  std::unordered_set<std::string> held_;
  std::unordered_set<std::string> pressed_;
  std::vector<PointerState> downPointers_;  // as the backend last reported them
  std::vector<PointerEvent> pendingEvents_;
  std::vector<PointerEvent> events_;
  std::vector<PointerState> pointers_;
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace fw
