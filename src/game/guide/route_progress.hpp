#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace fareway {

// How far the bus has got along a route: a path of points on the ground (the
// middle of the bus's lane), the turns on it, and the bus's place on it,
// which only ever moves on (unless the bus is put back). Distances are along the path, in metres, and
// measured on the ground (heights are left out).
class RouteProgress {
 public:
  static constexpr float kOnRoute = 9.0f;  // metres from the path within which the bus counts as on it
  static constexpr float kFollowAhead =
      40.0f;  // metres ahead within which the place follows the bus, however it heads
  static constexpr float kJoinHeading =
      0.7f;  // cosine: further on, the bus joins the path only heading along it
  static constexpr float kBendDegrees =
      0.5f;                                // a change of heading at a point smaller than this is straight on
  static constexpr float kBendGap = 6.0f;  // metres between the points of one bend, at most
  static constexpr float kTurnDegrees = 45.0f;  // a bend that turns at least this much is a turn

  // A turn of the route: where its bend begins and ends, and how far it turns.
  struct Turn {
    float start = 0.0f;    // metres along the path
    float end = 0.0f;      // metres along the path
    float degrees = 0.0f;  // + to the right, - to the left
  };

  // A point or a direction on the ground, its height left out: (x, z).
  static fw::Vec2 onGround(const fw::Vec3& v) { return {v.x, v.z}; }

  RouteProgress() = default;
  explicit RouteProgress(std::vector<fw::Vec3> path);

  bool empty() const { return points_.size() < 2; }
  const std::vector<fw::Vec3>& points() const { return points_; }
  const std::vector<Turn>& turns() const { return turns_; }
  float length() const { return along_.empty() ? 0.0f : along_.back(); }
  // Metres from the start of the path to the bus's place.
  float place() const { return place_; }
  float remaining() const { return length() - place_; }

  // Moves the bus's place on to where the bus is now: the nearest point of
  // the path a little ahead (kFollowAhead), or, when the bus is not there, the
  // first point further on where it is on the path heading along it (it took
  // another way and joined again). A bus off the path leaves the place where it is.
  void track(const fw::Vec3& position, const fw::Vec3& forward);
  // Puts the bus's place at the point of the path nearest to position, anywhere along it.
  void placeNear(const fw::Vec3& position);
  // Puts the bus's place back at that point of the path, where a lost bus
  // was put back on the road: the turns after it lie ahead again.
  void rewindTo(std::size_t point) { place_ = std::min(place_, along_[point]); }

  // The point s metres along the path (clamped to its ends), and the heading
  // there: a unit vector on the ground.
  fw::Vec3 pointAt(float s) const;
  fw::Vec3 headingAt(float s) const;
  // The last point of the path that the bus's place has reached.
  std::size_t lastPassed() const;
  // Where a lost bus goes back onto the path: the last point passed, or, when
  // that lies in the bend of a turn, the point before the bend, so that the
  // bus faces along the street it came by with the turn ahead of it.
  std::size_t putBackPoint() const;
  float alongOf(std::size_t point) const { return along_[point]; }
  // Metres from position to the path around the bus's place (from kFollowAhead
  // behind it to kFollowAhead ahead), measured on the ground; + when position
  // lies to the right of the path.
  float offset(const fw::Vec3& position) const;
  // The first turn that has not ended at s metres along, or null.
  const Turn* nextTurn(float s) const;

 private:
  void findTurns();

  std::vector<fw::Vec3> points_;
  std::vector<float> along_;  // metres from the start to each point
  std::vector<Turn> turns_;
  float place_ = 0.0f;  // metres from the start to the bus's place
};

}  // namespace fareway
