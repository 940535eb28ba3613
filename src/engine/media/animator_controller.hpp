#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/media/animation_clip.hpp"
#include "engine/media/asset.hpp"

namespace fw {

// One named state: the clip it plays and how fast.
struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1.0f;  // multiplies scaled time
};

// The states an Animator can play, by name ("Open", "Walk", "Sit"...). Shared
// by every animator of the same kind of object. The first state added is the
// default one that an animator enters when it first becomes active.
class AnimatorController final : public Asset {
 public:
  explicit AnimatorController(std::string name) : Asset(std::move(name)) {}
  std::string_view kind() const override { return "animator controller"; }

  // Adds or replaces the state of that name.
  AnimatorState& addState(std::string name, AnimationClip* clip, float speed = 1.0f);
  const AnimatorState* state(std::string_view name) const;
  const std::vector<AnimatorState>& states() const { return states_; }
  // Empty when there are no states.
  const std::string& defaultState() const;
  void setDefaultState(std::string name) { default_ = std::move(name); }

 private:
  std::vector<AnimatorState> states_;
  std::string default_;
};

}  // namespace fw
