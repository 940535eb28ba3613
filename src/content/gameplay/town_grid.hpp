#pragma once

#include <cmath>

#include "engine/core/math.hpp"

// The street grid of the town that every level drives through. Streets run
// along X and along Z every kSpacing metres; traffic keeps to the right.
namespace fareway::town {

inline constexpr float kSpacing = 100.0f;      // metres between parallel streets
inline constexpr float kGridHalf = 300.0f;     // streets from -kGridHalf to kGridHalf on both axes
inline constexpr float kTownHalf = 200.0f;     // inside this the blocks are built up; outside lie the outskirts
inline constexpr float kRoadHalfWidth = 7.0f;  // metres from the centre line to the kerb
inline constexpr float kLaneOffset = 3.0f;     // metres from the centre line to the middle of the right lane
inline constexpr float kSidewalk = 4.0f;       // metres of pavement beyond the kerb
inline constexpr float kRoadY = 0.02f;         // road surface above the ground, metres
inline constexpr float kGroundHalf = 2500.0f;  // the ground reaches this far, metres (the horizon)
inline constexpr float kTolerance = 0.01f;     // metres
inline constexpr float kDepotZ = -360.0f;      // where the bus waits before a level places it, metres

// On a street line: a multiple of the spacing within the grid.
inline bool onGridLine(float v) {
  if (std::fabs(v) > kGridHalf + kTolerance) return false;
  const float q = v / kSpacing;
  return std::fabs(q - std::round(q)) * kSpacing <= kTolerance;
}
inline bool onStreet(const fw::Vec2& p) {
  const bool inside = std::fabs(p.x) <= kGridHalf + kTolerance && std::fabs(p.y) <= kGridHalf + kTolerance;
  return inside && (onGridLine(p.x) || onGridLine(p.y));
}
inline bool isIntersection(const fw::Vec2& p) { return onGridLine(p.x) && onGridLine(p.y); }

// The right-hand side of a heading on the ground (x, z): +Z forward, +X right.
inline fw::Vec2 rightOf(const fw::Vec2& heading) { return {heading.y, -heading.x}; }
inline fw::Vec3 ground(const fw::Vec2& p, float y = 0.0f) { return {p.x, y, p.y}; }
// Yaw in degrees of a heading on the ground, 0 along +Z, 90 along +X.
inline float yawOf(const fw::Vec2& heading) { return glm::degrees(std::atan2(heading.x, heading.y)); }

}  // namespace fareway::town
