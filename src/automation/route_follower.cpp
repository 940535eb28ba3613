/*
 * Turns a list of points into a route that can be measured and followed. The constructor works out
 * the distance to each point and the curvature there. track() then moves a place, kept as a
 * segment and a fraction of it, forward along the path, and the queries for steering, remaining
 * length, speed and sideways offset start from that place. So track() has to run first with the
 * bus's current position. Distances and bends ignore height.
 */
#include "automation/route_follower.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fareway::autopilot {

namespace {

constexpr float kSearchAhead = 30.0f;  // metres ahead of the current place that track() looks

fw::Vec2 flat(const fw::Vec3& v) { return {v.x, v.z}; }

}  // namespace

RouteFollower::RouteFollower(std::vector<fw::Vec3> path) : path_(std::move(path)) {
  along_.resize(path_.size(), 0.0f);
  for (std::size_t i = 1; i < path_.size(); ++i) {
    along_[i] = along_[i - 1] + glm::distance(flat(path_[i - 1]), flat(path_[i]));
  }
  bend_.assign(path_.size(), 0.0f);
  for (std::size_t i = 1; i + 1 < path_.size(); ++i) {
    const fw::Vec2 in = flat(path_[i]) - flat(path_[i - 1]);
    const fw::Vec2 out = flat(path_[i + 1]) - flat(path_[i]);
    const float lin = glm::length(in);
    const float lout = glm::length(out);
    if (lin < 1e-3f || lout < 1e-3f) continue;
    // Rounding can push the cosine slightly past 1, for which acos gives NaN; hence the clamp.
    const float turn = std::acos(std::clamp(glm::dot(in, out) / (lin * lout), -1.0f, 1.0f));
    if (turn < 1e-3f) continue;
    // Curvature is the turn divided by the mean length of the two legs: a right angle between legs
    // of 10 m gives 1.571 / 10 = 0.157 per metre.
    bend_[i] = turn / (0.5f * (lin + lout));
  }
}

void RouteFollower::track(const fw::Vec3& position) {
  if (empty()) return;
  const fw::Vec2 p = flat(position);
  float best = std::numeric_limits<float>::max();
  const float limit = along_[segment_] + kSearchAhead;
  for (std::size_t i = segment_; i + 1 < path_.size() && along_[i] <= limit; ++i) {
    const fw::Vec2 a = flat(path_[i]);
    const fw::Vec2 d = flat(path_[i + 1]) - a;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
    const float dist = glm::distance(p, a + d * t);
    // Never step back along the path.
    if (i == segment_ && t < t_) continue;
    // The small margin lets the earlier segment keep a tie, as at the point two segments share.
    if (dist < best - 1e-4f) {
      best = dist;
      segment_ = i;
      t_ = t;
    }
  }
}

fw::Vec3 RouteFollower::ahead(float lookahead) const {
  if (empty()) return fw::Vec3(0.0f);
  const float here = along_[segment_] + (along_[segment_ + 1] - along_[segment_]) * t_;
  const float target = here + lookahead;
  for (std::size_t i = segment_; i + 1 < path_.size(); ++i) {
    if (along_[i + 1] >= target) {
      const float seg = along_[i + 1] - along_[i];
      const float t = seg > 0.0f ? (target - along_[i]) / seg : 0.0f;
      return path_[i] + (path_[i + 1] - path_[i]) * t;
    }
  }
  // Past the end: straight on along the last segment.
  const fw::Vec3 last = path_.back();
  const fw::Vec3 dir = glm::normalize(last - path_[path_.size() - 2]);
  return last + dir * (target - along_.back());
}

float RouteFollower::remaining() const {
  if (empty()) return 0.0f;
  const float here = along_[segment_] + (along_[segment_ + 1] - along_[segment_]) * t_;
  return along_.back() - here;
}

float RouteFollower::bendSpeed(float horizon, float lateralAccel, float brakeAccel) const {
  float allowed = std::numeric_limits<float>::max();
  if (empty()) return allowed;
  const float here = along_[segment_] + (along_[segment_ + 1] - along_[segment_]) * t_;
  for (std::size_t i = segment_ + 1; i + 1 < path_.size() && along_[i] <= here + horizon; ++i) {
    const float curvature = bend_[i];
    if (curvature == 0.0f) continue;
    // From v * v * curvature = lateralAccel: a grip of 4 and a curvature of 0.04 allow 10 m/s in
    // the bend.
    const float corner = std::sqrt(lateralAccel / curvature);
    const float distance = std::max(0.0f, along_[i] - here);
    // Adds the speed that braking can shed on the way there: with 10 m/s in the bend, braking of 3
    // and 50 m to go, sqrt(100 + 300) = 20 m/s.
    allowed = std::min(allowed, std::sqrt(corner * corner + 2.0f * brakeAccel * distance));
  }
  return allowed;
}

float RouteFollower::offset(const fw::Vec3& position) const {
  if (empty()) return 0.0f;
  const fw::Vec2 a = flat(path_[segment_]);
  const fw::Vec2 d = glm::normalize(flat(path_[segment_ + 1]) - a);
  // Heading along +z, d is (0, 1) and right is (1, 0), which is +x.
  const fw::Vec2 right{d.y, -d.x};
  return glm::dot(flat(position) - a, right);
}

}  // namespace fareway::autopilot
