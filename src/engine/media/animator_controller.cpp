/*
 * Keeps the named states in the order they were added and finds them by linear search.
 */
#include "engine/media/animator_controller.hpp"

namespace fw {

AnimatorState& AnimatorController::addState(std::string name, AnimationClip* clip, float speed) {
  for (AnimatorState& s : states_) {
    if (s.name == name) {
      // Replaced in place, so the state keeps its position and a first state remains the default.
      s.clip.reset(clip);
      s.speed = speed;
      return s;
    }
  }
  // May move the states, invalidating references and pointers handed out earlier.
  states_.push_back({std::move(name), Ref<AnimationClip>(clip), speed});
  return states_.back();
}

const AnimatorState* AnimatorController::state(std::string_view name) const {
  for (const AnimatorState& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const std::string& AnimatorController::defaultState() const {
  static const std::string none;
  if (!default_.empty()) return default_;
  return states_.empty() ? none : states_.front().name;
}

}  // namespace fw
