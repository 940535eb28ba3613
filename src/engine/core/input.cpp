#include "engine/core/input.hpp"

namespace fw {

void Input::reportKeyDown(std::string_view key) {
  auto [it, inserted] = down_.emplace(key);
  if (inserted) downSinceLastFrame_.emplace(key);
}

void Input::reportKeyUp(std::string_view key) { down_.erase(std::string(key)); }

void Input::releaseAll() {
  down_.clear();
  for (auto& a : axes_) a.second = 0.0f;
}

void Input::beginFrame() {
  // A key tapped between two frames still counts as pressed and held once.
  held_ = down_;
  held_.insert(downSinceLastFrame_.begin(), downSinceLastFrame_.end());
  pressed_.swap(downSinceLastFrame_);
  downSinceLastFrame_.clear();
  presses_.swap(pendingPresses_);
  pendingPresses_.clear();
}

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
