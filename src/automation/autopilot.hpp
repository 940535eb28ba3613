#pragma once

#include <optional>
#include <string>
#include <vector>

#include "automation/route_follower.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class GameObject;
class InputSink;
class Runtime;
}  // namespace fw

namespace fareway {

namespace replay {
class InputBoundary;
}

// Drives the bus as a player with a gamepad would: throttle, brake and
// steering on the input axes, read by the bus's driving controls. It never
// moves the bus itself. Call update() once before every frame.
class Autopilot {
 public:
  // What a careful driver allows itself, metres and seconds.
  static constexpr float kLateralGrip = 1.6f;    // m/s^2 in a bend
  static constexpr float kBraking = 1.1f;        // m/s^2 when slowing for a bend or a stop
  static constexpr float kArrivalSpeed = 2.5f;   // m/s when the bus's front reaches a stop
  static constexpr float kStuckSeconds = 12.0f;  // seconds barely moving before the drive counts as stuck

  // The axes go to sink (a recorded run's boundary), else to the runtime's input.
  explicit Autopilot(fw::Runtime& runtime, fw::InputSink* sink = nullptr);

  // Drive along path (world points), at up to cruiseKmh; the bus arrives at
  // kArrivalSpeed with its front stopMargin metres short of the path's end.
  void follow(std::vector<fw::Vec3> path, float cruiseKmh, float stopMargin);
  // Pedals up and the wheel straight; a moving bus brakes to a standstill.
  void halt();
  // Sets this frame's axes; false once the bus has barely moved for kStuckSeconds while driving.
  bool update();

  float remaining() const { return follower_.remaining(); }
  bool driving() const { return driving_; }

  // The bus (the object with the car controller) of the gameplay scene; null without one.
  static fw::GameObject* bus();

 private:
  void setAxes(float gas, float brake, float steer);

  fw::Runtime& runtime_;
  fw::InputSink& sink_;
  autopilot::RouteFollower follower_;
  float cruise_ = 8.0f;      // m/s
  float stopMargin_ = 0.0f;  // metres
  bool driving_ = false;
  double stuckFor_ = 0.0;  // seconds
};

// Plays the current level as a player does: waits out the briefing, starts
// the engine, drives to the pick-up stop, opens the door, waits while the
// passengers board, drives to the drop stop and opens the door again.
class LevelPlayer {
 public:
  enum class Phase { Briefing, ToPickup, AtPickup, Boarding, ToDrop, AtDrop, Alighting, Complete, Failed };
  static constexpr double kReaction = 0.5;  // seconds a player takes before pressing a button that appears

  // With a boundary (a recorded run), its presses and axes go through it.
  explicit LevelPlayer(fw::Runtime& runtime, replay::InputBoundary* boundary = nullptr);

  // One step before a frame; true once the level is complete or has failed.
  bool update();
  Phase phase() const { return phase_; }
  const std::string& failure() const { return failure_; }
  static const char* phaseName(Phase phase);

 private:
  bool press(const fw::Ref<fw::GameObject>& button);
  void fail(std::string why);

  fw::Runtime& runtime_;
  replay::InputBoundary* boundary_;
  Autopilot pilot_;
  Phase phase_ = Phase::Briefing;
  double waited_ = 0.0;  // seconds in the current phase
  std::string failure_;
};

// Drives the bus to one object along the level's route (or straight at it
// when it lies off the route): done once the object is switched off (a stop
// or collectible reached) or the bus touches it.
class DriveTo {
 public:
  DriveTo(fw::Runtime& runtime, fw::GameObject& target);
  // One step before a frame; true once arrived, or failed (see failure()).
  bool update();
  const std::string& failure() const { return failure_; }

 private:
  fw::Runtime& runtime_;
  Autopilot pilot_;
  fw::Ref<fw::GameObject> target_;
  std::string failure_;
  bool arrived_ = false;
};

// Where a target lies: the centre of its collider, else its position.
fw::Vec3 targetPoint(fw::GameObject& target);

}  // namespace fareway
