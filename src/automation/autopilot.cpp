/*
 * Drives the bus through the input axes, one step per frame. Autopilot steers along a path and
 * picks gas or brake from a target speed. LevelPlayer walks through the phases of a level and
 * presses its buttons, and DriveTo builds a path to one object and watches for contact; both own
 * an Autopilot. They start it with follow(), step it with update(), and stop it with halt()
 * followed by update(), because halt() writes no axes itself.
 */
#include "automation/autopilot.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/ui_module.hpp"
#include "game/guide/level_route.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/player_collision_control.hpp"
#include "replay/input_boundary.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

namespace {

// The bus's geometry as the autopilot steers it (metres from its centre).
constexpr float kRearAxle = -2.6f;
constexpr float kFront = 6.0f;
constexpr float kWheelbase = 6.0f;
constexpr float kMinSteer = 0.081f;  // the smallest steering a gamepad passes on (its dead zone is 0.08)
constexpr float kHoldGas = 0.2f;     // the gas held with the brake at a halt, past the gamepad's dead zone

// The largest wheel angle that keeps cornering within maxCorneringAccel: the tightest allowed
// radius is v²/a, and atan(wheelbase / radius) is the angle that drives it. Near a standstill the
// division would blow up, so the full lock is returned.
float speedLimitedLock(const fw::CarController& car, float speed) {
  const float full = glm::radians(car.tuning.maxSteerAngle);
  const float v2 = speed * speed;
  if (v2 < 1e-3f) return full;
  const float lock = std::atan(kWheelbase * car.tuning.maxCorneringAccel / v2);
  // The inner min keeps the lower bound from passing the upper one, for which std::clamp is
  // undefined.
  return std::clamp(lock, std::min(glm::radians(car.tuning.minSteerAngle), full), full);
}

bool shown(const fw::Ref<fw::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

fw::GameObject* Autopilot::bus() {
  PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get();
  return handler != nullptr ? handler->Player.get() : nullptr;
}

fw::Vec3 targetPoint(fw::GameObject& target) {
  // center() is in the object's own space, so it must go through the transform to become a world
  // point.
  if (auto* c = target.getComponent<fw::Collider>()) return target.transform().transformPoint(c->center());
  return target.transform().position();
}

Autopilot::Autopilot(fw::Runtime& runtime, fw::InputSink* sink)
    : runtime_(runtime), sink_(sink != nullptr ? *sink : runtime.input()) {}

// Takes km/h and keeps m/s, so 36 becomes 10. The stuck clock restarts, or time stood still in an
// earlier drive would count against this one. A negative stopMargin lets the front run past the
// path's end.
void Autopilot::follow(std::vector<fw::Vec3> path, float cruiseKmh, float stopMargin) {
  follower_ = autopilot::RouteFollower(std::move(path));
  cruise_ = cruiseKmh / 3.6f;
  stopMargin_ = stopMargin;
  driving_ = true;
  stuckFor_ = 0.0;
}

// The axes keep their last values until the next update(), which then brakes.
void Autopilot::halt() { driving_ = false; }

void Autopilot::setAxes(float gas, float brake, float steer) {
  sink_.setAxis("throttle", gas);
  sink_.setAxis("brake", brake);
  sink_.setAxis("steer", steer);
}

bool Autopilot::update() {
  fw::GameObject* b = bus();
  fw::CarController* car = b != nullptr ? b->getComponent<fw::CarController>() : nullptr;
  if (car == nullptr || !b->activeInHierarchy()) {
    // A missing or switched-off bus is not reported as stuck: the axes go to zero and the stuck
    // clock stays as it is.
    setAxes(0.0f, 0.0f, 0.0f);
    return true;
  }
  const float speed = car->speedKmh() / 3.6f;
  if (!driving_ || follower_.empty()) {
    // Rolling, both pedals: the brake wins, and the foot on the gas keeps the
    // gearbox from selecting reverse once the bus stands, however long the
    // pedals stay where they are left (nothing updates the autopilot after a
    // drive).
    const bool rolling = speed > 0.3f;
    setAxes(rolling ? kHoldGas : 0.0f, rolling ? 0.6f : 0.0f, 0.0f);
    return true;
  }

  const fw::Transform& t = b->transform();
  const fw::Vec3 forward = t.forward();
  const fw::Vec3 rear = t.position() + forward * kRearAxle;
  follower_.track(rear);

  // Pure pursuit from the rear axle toward a point ahead on the path.
  const float lookahead = std::clamp(6.0f + 0.8f * std::fabs(speed), 7.0f, 16.0f);
  // The aim point moves out with speed for a calmer line: 7 m at rest, 10 m at 5 m/s, and 16 m
  // from 12.5 m/s on.
  const fw::Vec3 aim = follower_.ahead(lookahead) - rear;
  const fw::Vec2 f = glm::normalize(fw::Vec2(forward.x, forward.z));
  const fw::Vec2 to{aim.x, aim.z};
  // alpha is the signed angle from the heading to the aim point on the ground plane. For a bus
  // facing +z the side axis is (1, 0), so an aim point toward +x gives a positive angle.
  const float alpha = std::atan2(glm::dot(to, fw::Vec2(f.y, -f.x)), glm::dot(to, f));
  // The wheel angle whose arc passes through the aim point. With alpha at 30 degrees and the point
  // 10 m away it is atan(2 * 6 * 0.5 / 10), about 31 degrees. The floor of 1 m avoids dividing by
  // almost nothing.
  const float wanted = std::atan(2.0f * kWheelbase * std::sin(alpha) / std::max(glm::length(to), 1.0f));
  // The axis is a share of the lock available at this speed, so the same wheel angle needs a
  // larger value when the bus goes faster.
  float steer = std::clamp(wanted / speedLimitedLock(*car, speed), -1.0f, 1.0f);
  // Below 0.03 the wheel is centred. From there up to kMinSteer the dead zone would swallow the
  // value, so it is raised with its sign kept: -0.05 becomes -0.081.
  if (std::fabs(steer) < 0.03f)
    steer = 0.0f;
  else if (std::fabs(steer) < kMinSteer)
    steer = std::copysign(kMinSteer, steer);

  // Speed: the cruise, the bends ahead, and the stop at the end.
  const float toStop = follower_.remaining() - (kFront - kRearAxle) - stopMargin_;
  // Tracking uses the rear axle, so 8.6 m are taken off to measure from the front. The speed
  // follows v² = v0² + 2ad: with 10 m left it is sqrt(6.25 + 22), about 5.3 m/s, and at the stop
  // it is kArrivalSpeed.
  const float stopSpeed = std::sqrt(kArrivalSpeed * kArrivalSpeed + 2.0f * kBraking * std::max(0.0f, toStop));
  const float target = std::min({cruise_, follower_.bendSpeed(60.0f, kLateralGrip, kBraking), stopSpeed});
  const float error = target - speed;
  float gas = 0.0f;
  float brake = 0.0f;
  // Gas starts at 0.3 and is full when the bus is 2 m/s too slow. Up to 0.3 m/s too fast it coasts
  // with neither pedal, which keeps it from switching between them around the target.
  if (error > 0.0f) {
    gas = std::clamp(0.3f + 0.35f * error, 0.0f, 1.0f);
  } else if (error < -0.3f && speed > 0.6f) {
    // Never on the brake at a standstill: that selects reverse.
    brake = std::clamp(-0.3f * error, 0.0f, 1.0f);
  }
  setAxes(gas, brake, steer);

  const auto* body = b->getComponent<fw::Rigidbody>();
  const bool held = body != nullptr && body->isKinematic();
  // One frame at 0.3 m/s or more clears the clock. A kinematic body is held by the game and cannot
  // answer the pedals, so that time does not count.
  stuckFor_ = std::fabs(speed) < 0.3f && !held ? stuckFor_ + runtime_.time().unscaledDeltaTime() : 0.0;
  return stuckFor_ < kStuckSeconds;
}

// --- LevelPlayer

const char* LevelPlayer::phaseName(Phase phase) {
  switch (phase) {
    case Phase::Briefing:
      return "waiting for the engine button";
    case Phase::ToPickup:
      return "driving to the pick-up stop";
    case Phase::AtPickup:
      return "at the pick-up stop";
    case Phase::Boarding:
      return "waiting while the passengers board";
    case Phase::ToDrop:
      return "driving to the drop stop";
    case Phase::AtDrop:
      return "at the drop stop";
    case Phase::Alighting:
      return "waiting while the passengers alight";
    case Phase::Complete:
      return "level complete";
    case Phase::Failed:
      return "failed";
  }
  return "?";
}

LevelPlayer::LevelPlayer(fw::Runtime& runtime, replay::InputBoundary* boundary)
    : runtime_(runtime), boundary_(boundary), pilot_(runtime, boundary) {}

// Tries the recorded run's boundary first, then the UI module, then the button itself. False also
// means that the object is null or has no Button.
bool LevelPlayer::press(const fw::Ref<fw::GameObject>& button) {
  fw::GameObject* o = button.get();
  auto* b = o != nullptr ? o->getComponent<fw::Button>() : nullptr;
  if (b == nullptr) return false;
  if (boundary_ != nullptr) return boundary_->press(*b);
  if (auto* ui = runtime_.module<fw::UiModule>()) return ui->pressButton(*b);
  return b->press();
}

void LevelPlayer::fail(std::string why) {
  // The phase name must be read before phase_ changes, or the message would lose where it
  // happened: "driving to the drop stop: the bus is stuck".
  failure_ = std::string(phaseName(phase_)) + ": " + std::move(why);
  phase_ = Phase::Failed;
  pilot_.halt();
  pilot_.update();
}

bool LevelPlayer::update() {
  if (phase_ == Phase::Complete || phase_ == Phase::Failed) return true;
  GamePlay* game = GamePlay::Instance.get();
  if (game == nullptr) {
    waited_ += runtime_.time().unscaledDeltaTime();
    if (waited_ > 5.0) fail("the gameplay scene has no controller");
    return phase_ == Phase::Failed;
  }
  // Tested before the complete panel, so the level counts as failed if both are showing.
  if (shown(game->levelFailPanel)) {
    fail("the level failed");
    return true;
  }
  if (shown(game->levelCompletePanel)) {
    phase_ = Phase::Complete;
    pilot_.halt();
    pilot_.update();
    return true;
  }
  const LevelRoute* route = LevelRoute::active();
  waited_ += runtime_.time().unscaledDeltaTime();
  // waited_ must restart with the phase, since the reaction time and the end-of-route test are
  // measured from its beginning.
  auto next = [this](Phase p) {
    phase_ = p;
    waited_ = 0.0;
  };

  switch (phase_) {
    case Phase::Briefing:
      if (shown(game->EngineBtn) && waited_ >= kReaction && route != nullptr) {
        if (!press(game->EngineBtn)) {
          fail("the engine button does not take a press");
          return true;
        }
        pilot_.follow(route->toPickup, route->cruiseSpeed, 5.0f);
        next(Phase::ToPickup);
      } else if (!shown(game->EngineBtn)) {
        // While the button is hidden the clock is held at zero, so the reaction time runs from the
        // moment it appears.
        waited_ = 0.0;
      }
      break;
    case Phase::ToPickup:
    case Phase::ToDrop:
      // The door button is the sign that the stop has been reached. It is tested before the pilot,
      // so arriving wins over being stuck or out of route.
      if (shown(game->DoorButton)) {
        pilot_.halt();
        next(phase_ == Phase::ToPickup ? Phase::AtPickup : Phase::AtDrop);
      } else if (!pilot_.update()) {
        fail("the bus is stuck");
        return true;
      } else if (pilot_.remaining() < 0.5f && waited_ > 1.0) {
        fail("the bus reached the end of the route without being stopped by the stop");
        return true;
      }
      break;
    case Phase::AtPickup:
    case Phase::AtDrop:
      if (waited_ >= kReaction) {
        if (!press(game->DoorButton)) {
          fail("the door button does not take a press");
          return true;
        }
        next(phase_ == Phase::AtPickup ? Phase::Boarding : Phase::Alighting);
      }
      break;
    case Phase::Boarding: {
      fw::GameObject* b = Autopilot::bus();
      const auto* body = b != nullptr ? b->getComponent<fw::Rigidbody>() : nullptr;
      // Forces do not move a kinematic body, so driving off has to wait until the bus is released
      // as well as the controls shown.
      if (shown(game->ControlBtns) && body != nullptr && !body->isKinematic() && route != nullptr) {
        pilot_.follow(route->toDrop, route->cruiseSpeed, 5.0f);
        next(Phase::ToDrop);
      }
      break;
    }
    // Alighting has no exit of its own: the panel tests at the top of update() end it.
    case Phase::Alighting:
    case Phase::Complete:
    case Phase::Failed:
      break;
  }
  // The drive phases step the pilot in their own branch, and a second step would count stuck time
  // twice. When the door button has just appeared the phase is no longer a drive, so the bus
  // starts braking in this same step.
  if (phase_ != Phase::ToPickup && phase_ != Phase::ToDrop) pilot_.update();
  return phase_ == Phase::Failed;
}

// --- DriveTo

DriveTo::DriveTo(fw::Runtime& runtime, fw::GameObject& target)
    : runtime_(runtime), pilot_(runtime), target_(&target) {
  fw::GameObject* b = Autopilot::bus();
  const LevelRoute* route = LevelRoute::active();
  const fw::Vec3 goal = targetPoint(target);
  std::vector<fw::Vec3> path;
  if (route != nullptr) {
    // Once the door has been pressed the pick-up leg is behind the bus, and only the leg to the
    // drop stop is searched.
    if (GamePlay::DoorBtnPressCounter == 0) path = route->toPickup;
    path.insert(path.end(), route->toDrop.begin(), route->toDrop.end());
  }
  // Along the route up to the point nearest the target, when the target lies by the route.
  std::size_t nearest = 0;
  float best = 1e9f;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const float d = glm::distance(fw::Vec2(path[i].x, path[i].z), fw::Vec2(goal.x, goal.z));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  constexpr float kByTheRoute = 12.0f;  // metres
  // The path is cut after the nearest point and ends at the goal: with nearest at 4, points 0 to 4
  // stay and the goal follows. Without a route best is still 1e9, so the straight line is used.
  if (best <= kByTheRoute) {
    path.resize(nearest + 1);
    path.push_back(fw::Vec3(goal.x, 0.0f, goal.z));
  } else if (b != nullptr) {
    const fw::Vec3 p = b->transform().position();
    path = {fw::Vec3(p.x, 0.0f, p.z), fw::Vec3(goal.x, 0.0f, goal.z)};
  }
  if (path.size() < 2 && b != nullptr) path.insert(path.begin(), b->transform().position());
  // The margin of -6 m cancels kFront, so it is the centre of the bus, not its front, that is due
  // at the target.
  pilot_.follow(std::move(path), route != nullptr ? route->cruiseSpeed : 30.0f, -kFront);
}

bool DriveTo::update() {
  if (arrived_) return true;
  fw::GameObject* target = target_.get();
  fw::GameObject* b = Autopilot::bus();
  if (target == nullptr || !target->activeInHierarchy()) {
    arrived_ = true;
  } else if (b != nullptr) {
    // The bus touches the target when the target's point lies within the bus's outline (plus a little).
    const fw::Vec3 local = b->transform().inverseTransformPoint(targetPoint(*target));
    // In the bus's own space the box reaches 2.5 m to each side and 7 m ahead and behind. Height
    // is ignored.
    arrived_ = std::fabs(local.x) < 2.5f && std::fabs(local.z) < kFront + 1.0f;
  }
  if (arrived_) {
    pilot_.halt();
    pilot_.update();
    return true;
  }
  if (!pilot_.update()) {
    failure_ = "the bus is stuck";
    return true;
  }
  return false;
}

}  // namespace fareway
