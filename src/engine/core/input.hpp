#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/math.hpp"

namespace fw {

// Keys and pointer presses as values. A backend (window or scenario) reports
// raw downs and ups at any time; beginFrame() turns them into this frame's
// held and pressed sets, so every script of a frame sees the same input.
class Input {
 public:
  // Key names are lower case: "escape", "space", "left", "a", "f11"...
  void reportKeyDown(std::string_view key);
  void reportKeyUp(std::string_view key);
  // A press at a screen position in pixels, origin top left.
  void reportPointerPress(const Vec2& position) { pendingPresses_.push_back(position); }
  void releaseAll();

  void beginFrame();

  bool getKey(std::string_view key) const { return held_.count(std::string(key)) > 0; }
  bool getKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) > 0; }
  // Pointer presses of this frame.
  const std::vector<Vec2>& pointerPresses() const { return presses_; }

  // Analogue driving axes in [-1, 1] from a gamepad; 0 without one.
  float axis(std::string_view name) const;
  void setAxis(std::string_view name, float value);

 private:
  std::unordered_set<std::string> down_;
  std::unordered_set<std::string> downSinceLastFrame_;
  std::unordered_set<std::string> held_;
  std::unordered_set<std::string> pressed_;
  std::vector<Vec2> pendingPresses_;
  std::vector<Vec2> presses_;
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace fw
