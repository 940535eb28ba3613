#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace fareway::autopilot {

// Follows a path of points on the ground as a driver keeps to a lane: where
// along it the bus is, the point to steer toward and how fast the way ahead
// may be taken.
class RouteFollower {
 public:
  RouteFollower() = default;
  explicit RouteFollower(std::vector<fw::Vec3> path);

  bool empty() const { return path_.size() < 2; }
  // Moves the bus's place along the path to the point nearest `position`,
  // searching only a little ahead, so that a path that crosses itself is
  // followed in order.
  void track(const fw::Vec3& position);
  // The point `lookahead` metres along the path ahead of the bus's place.
  fw::Vec3 ahead(float lookahead) const;
  // Metres along the path from the bus's place to its end.
  float remaining() const;
  // Metres per second that the bends within `horizon` metres allow now,
  // for a sideways grip of lateralAccel and braking of brakeAccel (m/s^2).
  float bendSpeed(float horizon, float lateralAccel, float brakeAccel) const;
  // Sideways metres from the path to position (+ to the path's right).
  float offset(const fw::Vec3& position) const;

 private:
  std::vector<fw::Vec3> path_;
  std::vector<float> along_;  // metres from the start to each point
  std::vector<float> bend_;   // the path's curvature at each point, per metre; 0 where it runs straight
  std::size_t segment_ = 0;   // the bus is on the segment from this point to the next
  float t_ = 0.0f;            // how far along that segment, 0 to 1
};

}  // namespace fareway::autopilot
