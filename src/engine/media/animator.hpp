#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/animator_controller.hpp"

namespace fw {

class GameObject;

// Plays the named states of its controller on its object and the object's
// children. The state's tracks are evaluated in Update with scaled time
// (times the state's speed) and written to the local transforms (and alpha
// targets) they name; a track whose target is missing is skipped.
//
// - play(name) enters the state and shows its first pose at once. Playing the
//   state that is already current changes nothing (a walk keeps walking);
//   play(name, 0) restarts it.
// - A state not in the controller logs one error line and changes nothing.
// - When it first becomes active with no state played, it enters the
//   controller's default state. Deactivation keeps the state and its time.
class Animator : public Behaviour {
  FW_COMPONENT(Animator)

 public:
  Animator() = default;
  explicit Animator(AnimatorController* controller) : controller(controller) {}

  Ref<AnimatorController> controller;
  float speed = 1.0f;  // multiplies every state's speed

  void play(std::string_view state);
  // Enters (or re-enters) the state at that fraction of its clip, 0 to 1.
  void play(std::string_view state, float normalizedTime);
  // The state entered last, by play() or as the default; empty before any.
  const std::string& lastPlayed() const { return current_; }
  bool isInState(std::string_view state) const { return current_ == state; }
  // Seconds the current state has played (scaled, times its speed).
  double stateTime() const { return stateTime_; }
  // Fraction of the current clip played: wraps past 1 into the next loop's count
  // (1.5 = halfway through the second loop); held at 1 at the end of a clip that does not loop.
  double normalizedTime() const;
  // The current state's clip has run to its end and does not loop.
  bool finished() const;

  // Writes the current pose; Update calls it after advancing the time.
  void evaluate();

  void OnEnable() override;
  void Update() override;
  void reflect(Reflection& r) override;

 private:
  void enter(std::string_view state, double atSeconds);
  const AnimatorState* currentState() const;
  GameObject* resolve(const std::string& path);

  std::string current_;
  double stateTime_ = 0.0;
  bool settled_ = false;  // the end pose of a clip that does not loop is written
  struct Binding {
    std::string path;
    Ref<GameObject> object;
  };
  std::vector<Binding> bindings_;  // resolved track targets, by path
};

}  // namespace fw
