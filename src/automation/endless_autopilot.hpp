#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "automation/autopilot.hpp"
#include "engine/core/math.hpp"

namespace fw {
class GameObject;
class Runtime;
}  // namespace fw

namespace fareway {

// Plays the endless road as a player does: waits for the engine button,
// starts the engine and keeps to the bus's lane through the chunks as the
// generator lays them, until the bus has left that many chunks.
class EndlessPlayer {
 public:
  enum class Phase { Starting, Driving, Done, Failed };
  static constexpr double kReaction = 0.5;  // seconds a player takes before pressing a button that appears
  static constexpr float kFallenBelow = -5.0f;  // metres: a bus this low has fallen off the road

  EndlessPlayer(fw::Runtime& runtime, int chunks);

  // One step before a frame; true once the bus has left the chunks, or failed.
  bool update();
  Phase phase() const { return phase_; }
  const std::string& failure() const { return failure_; }
  // Chunks the bus has left since the drive began (each pays its endless coins once).
  int passed() const;

 private:
  bool press(const fw::Ref<fw::GameObject>& button);
  void fail(std::string why);
  void steerAlongRoad();

  fw::Runtime& runtime_;
  Autopilot pilot_;
  int chunks_;
  int startCoins_ = 0;
  Phase phase_ = Phase::Starting;
  double waited_ = 0.0;        // seconds in the current phase
  std::size_t rootsSeen_ = 0;  // root objects of the scene when the lane was last laid out
  std::string failure_;
};

}  // namespace fareway
