#include "game/guide/route_progress.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fareway {

namespace {

// Where p lies nearest on the segment from a to b, as a share of the way, at least from.
float shareAlong(const fw::Vec2& p, const fw::Vec2& a, const fw::Vec2& b, float from = 0.0f) {
  const fw::Vec2 d = b - a;
  const float len2 = glm::dot(d, d);
  const float t = len2 > 0.0f ? glm::dot(p - a, d) / len2 : 0.0f;
  return std::clamp(t, std::clamp(from, 0.0f, 1.0f), 1.0f);
}

}  // namespace

RouteProgress::RouteProgress(std::vector<fw::Vec3> path) : points_(std::move(path)) {
  along_.resize(points_.size(), 0.0f);
  for (std::size_t i = 1; i < points_.size(); ++i) {
    along_[i] = along_[i - 1] + glm::distance(onGround(points_[i - 1]), onGround(points_[i]));
  }
  findTurns();
}

void RouteProgress::findTurns() {
  // A bend is a run of points where the heading changes the same way, close
  // together; the swerve round a hurdle is two small bends either way, a
  // corner one bend of a quarter turn.
  bool open = false;
  Turn bend;
  auto close = [&] {
    if (open && std::fabs(bend.degrees) >= kTurnDegrees) turns_.push_back(bend);
    open = false;
  };
  for (std::size_t i = 1; i + 1 < points_.size(); ++i) {
    const fw::Vec2 in = onGround(points_[i]) - onGround(points_[i - 1]);
    const fw::Vec2 out = onGround(points_[i + 1]) - onGround(points_[i]);
    if (glm::dot(in, in) < 1e-8f || glm::dot(out, out) < 1e-8f) continue;
    // +X is to the right of +Z: a turn that way is a positive angle.
    const float cross = in.x * out.y - in.y * out.x;
    const float degrees = -glm::degrees(std::atan2(cross, glm::dot(in, out)));
    if (std::fabs(degrees) < kBendDegrees) continue;
    const bool sameWay =
        open && (degrees > 0.0f) == (bend.degrees > 0.0f) && along_[i] - bend.end <= kBendGap;
    if (!sameWay) {
      close();
      open = true;
      bend = {along_[i], along_[i], 0.0f};
    }
    bend.end = along_[i];
    bend.degrees += degrees;
  }
  close();
}

void RouteProgress::track(const fw::Vec3& position, const fw::Vec3& forward) {
  if (empty()) return;
  const fw::Vec2 p = onGround(position);
  // Near the place: the nearest point ahead, however the bus heads (it may be sliding round).
  float bestDistance = std::numeric_limits<float>::max();
  float bestAlong = place_;
  std::size_t i = lastPassed();
  for (; i + 1 < points_.size() && along_[i] <= place_ + kFollowAhead; ++i) {
    const float len = along_[i + 1] - along_[i];
    if (len <= 0.0f) continue;
    const fw::Vec2 a = onGround(points_[i]);
    const fw::Vec2 b = onGround(points_[i + 1]);
    const float t = shareAlong(p, a, b, (place_ - along_[i]) / len);
    const float d = glm::distance(p, a + (b - a) * t);
    if (d < bestDistance) {
      bestDistance = d;
      bestAlong = along_[i] + len * t;
    }
  }
  if (bestDistance <= kOnRoute) {
    place_ = std::max(place_, bestAlong);
    return;
  }
  // Further on: where the bus is on the path again, heading along it.
  fw::Vec2 f = onGround(forward);
  if (glm::dot(f, f) < 1e-8f) return;
  f = glm::normalize(f);
  for (; i + 1 < points_.size(); ++i) {
    const float len = along_[i + 1] - along_[i];
    if (len <= 0.0f) continue;
    const fw::Vec2 a = onGround(points_[i]);
    const fw::Vec2 b = onGround(points_[i + 1]);
    if (glm::dot((b - a) / len, f) < kJoinHeading) continue;
    const float t = shareAlong(p, a, b);
    if (glm::distance(p, a + (b - a) * t) <= kOnRoute) {
      place_ = along_[i] + len * t;
      return;
    }
  }
}

void RouteProgress::placeNear(const fw::Vec3& position) {
  if (empty()) return;
  const fw::Vec2 p = onGround(position);
  float best = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const fw::Vec2 a = onGround(points_[i]);
    const fw::Vec2 b = onGround(points_[i + 1]);
    const float t = shareAlong(p, a, b);
    const float d = glm::distance(p, a + (b - a) * t);
    if (d < best) {
      best = d;
      place_ = along_[i] + (along_[i + 1] - along_[i]) * t;
    }
  }
}

fw::Vec3 RouteProgress::pointAt(float s) const {
  if (points_.empty()) return fw::Vec3(0.0f);
  if (empty() || s <= 0.0f) return points_.front();
  if (s >= length()) return points_.back();
  const auto next = std::upper_bound(along_.begin(), along_.end(), s);
  const std::size_t i = static_cast<std::size_t>(next - along_.begin()) - 1;
  const float len = along_[i + 1] - along_[i];
  const float t = len > 0.0f ? (s - along_[i]) / len : 0.0f;
  return points_[i] + (points_[i + 1] - points_[i]) * t;
}

fw::Vec3 RouteProgress::headingAt(float s) const {
  if (empty()) return {0.0f, 0.0f, 1.0f};
  const auto next = std::upper_bound(along_.begin(), along_.end(), std::clamp(s, 0.0f, length()));
  std::size_t i = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - along_.begin() - 1, 0)),
                           points_.size() - 2);
  // A point given twice has no heading of its own: the next segment that goes somewhere has.
  while (i + 2 < points_.size() && along_[i + 1] - along_[i] <= 0.0f) ++i;
  while (i > 0 && along_[i + 1] - along_[i] <= 0.0f) --i;
  const fw::Vec2 d = onGround(points_[i + 1]) - onGround(points_[i]);
  const float n = glm::length(d);
  return n > 0.0f ? fw::Vec3(d.x / n, 0.0f, d.y / n) : fw::Vec3(0.0f, 0.0f, 1.0f);
}

std::size_t RouteProgress::lastPassed() const {
  if (along_.empty()) return 0;
  const auto next = std::upper_bound(along_.begin(), along_.end(), place_ + 1e-4f);
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - along_.begin() - 1, 0));
}

std::size_t RouteProgress::putBackPoint() const {
  std::size_t i = lastPassed();
  const Turn* turn = nextTurn(along_.empty() ? 0.0f : along_[i]);
  if (turn == nullptr || along_[i] < turn->start) return i;
  while (i > 0 && along_[i] >= turn->start) --i;
  return i;
}

float RouteProgress::offset(const fw::Vec3& position) const {
  if (empty()) return 0.0f;
  const fw::Vec2 p = onGround(position);
  float best = std::numeric_limits<float>::max();
  float signedBest = 0.0f;
  // The segments that end before the window are passed over at once (along_ never falls).
  const auto from = std::lower_bound(along_.begin() + 1, along_.end(), place_ - kFollowAhead);
  for (auto i = static_cast<std::size_t>(from - along_.begin()) - 1; i + 1 < points_.size(); ++i) {
    if (along_[i + 1] < place_ - kFollowAhead) continue;
    if (along_[i] > place_ + kFollowAhead) break;
    const fw::Vec2 a = onGround(points_[i]);
    const fw::Vec2 b = onGround(points_[i + 1]);
    if (glm::distance(a, b) <= 0.0f) continue;
    const fw::Vec2 q = a + (b - a) * shareAlong(p, a, b);
    const float d = glm::distance(p, q);
    if (d < best) {
      best = d;
      const fw::Vec2 right{b.y - a.y, -(b.x - a.x)};
      signedBest = glm::dot(p - q, right) >= 0.0f ? d : -d;
    }
  }
  return signedBest;
}

const RouteProgress::Turn* RouteProgress::nextTurn(float s) const {
  for (const Turn& t : turns_) {
    if (t.end >= s) return &t;
  }
  return nullptr;
}

}  // namespace fareway
