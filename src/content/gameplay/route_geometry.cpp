/*
 * Measures positions along a route's centre line and turns that line into the path driven in the
 * right-hand lane. lanePath works straight by straight: it samples the lane with its swerves and
 * kerb pulls, adds an arc at the corner, and starts the next straight where the arc ended.
 * Distances given to these functions are metres along the centre line, not along the driven path.
 */
#include "content/gameplay/route_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "content/gameplay/town_grid.hpp"

namespace fareway::route {

namespace {

// Two equal points have no direction, so they get +z rather than a division by zero.
fw::Vec2 headingOf(const fw::Vec2& a, const fw::Vec2& b) {
  const fw::Vec2 d = b - a;
  const float n = glm::length(d);
  return n > 0.0f ? d / n : fw::Vec2(0.0f, 1.0f);
}

float smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Metres the lane is moved toward the centre line and beyond, at u metres
// along a straight, for hurdles at the given distances along the same straight.
float swerveAt(float u, const std::vector<float>& hurdles) {
  float shift = 0.0f;
  for (float h : hurdles) {
    const float in = smoothstep((u - (h - kSwerveBefore)) / kSwerveRamp);
    const float out = 1.0f - smoothstep((u - (h + kSwerveAfter - kSwerveRamp)) / kSwerveRamp);
    // The larger shift wins, so swerves that overlap do not add up. At full shift the lane offset
    // becomes minus kLaneOffset, the lane across the road.
    shift = std::max(shift, std::min(in, out));
  }
  return shift * 2.0f * town::kLaneOffset;
}

// Metres toward the kerb d metres from the end of a line that pulls in there.
float kerbShiftAt(float d, const Kerbside& side) {
  if (side.shift == 0.0f) return 0.0f;
  // The full shift holds for the last side.hold metres and has faded to nothing kPullRamp metres
  // further from the end.
  return side.shift * (1.0f - smoothstep((d - side.hold) / kPullRamp));
}

}  // namespace

float length(const std::vector<fw::Vec2>& line) {
  float total = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) total += glm::distance(line[i - 1], line[i]);
  return total;
}

// Distances off either end are held to that end. With segments of 100 and 50 metres, s = 120 lies
// 20 metres into the second and s = 200 gives the last point. Exactly on a corner, the heading is
// that of the segment arriving there.
fw::Vec2 pointAt(const std::vector<fw::Vec2>& line, float s, fw::Vec2* heading) {
  if (line.empty()) return fw::Vec2(0.0f);
  if (line.size() == 1) {
    if (heading != nullptr) *heading = {0.0f, 1.0f};
    return line.front();
  }
  float left = std::max(s, 0.0f);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float seg = glm::distance(line[i - 1], line[i]);
    if (left <= seg || i + 1 == line.size()) {
      const fw::Vec2 d = headingOf(line[i - 1], line[i]);
      if (heading != nullptr) *heading = d;
      return line[i - 1] + d * std::min(left, seg);
    }
    left -= seg;
  }
  return line.back();
}

// The ends are not corners, and points where the line runs straight on are skipped though their
// distance still counts: (0,0), (0,100), (0,200), (50,200) gives only 200.
std::vector<float> cornerDistances(const std::vector<fw::Vec2>& line) {
  std::vector<float> out;
  float s = 0.0f;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    s += glm::distance(line[i - 1], line[i]);
    if (glm::length(headingOf(line[i - 1], line[i]) - headingOf(line[i], line[i + 1])) > 1e-4f) out.push_back(s);
  }
  return out;
}

float clearance(const std::vector<fw::Vec2>& line, float s) {
  // Negative when s lies off the line, so such a place fails any minimum.
  float best = std::min(s, length(line) - s);
  for (float c : cornerDistances(line)) best = std::min(best, std::fabs(c - s));
  return best;
}

std::vector<fw::Vec3> lanePath(const std::vector<fw::Vec2>& rawLine, const std::vector<float>& hurdles,
                               float y, Kerbside atStart, Kerbside atEnd) {
  // Straight runs: drop inner points where the heading does not change.
  std::vector<fw::Vec2> line;
  for (std::size_t i = 0; i < rawLine.size(); ++i) {
    if (i > 0 && i + 1 < rawLine.size() &&
        glm::length(headingOf(rawLine[i - 1], rawLine[i]) - headingOf(rawLine[i], rawLine[i + 1])) <= 1e-4f) {
      continue;
    }
    if (!line.empty() && glm::distance(line.back(), rawLine[i]) < 1e-4f) continue;
    line.push_back(rawLine[i]);
  }
  std::vector<fw::Vec3> out;
  if (line.size() < 2) return out;

  const std::size_t segments = line.size() - 1;
  float segStart = 0.0f;  // metres along the centre line where the current straight begins
  fw::Vec2 entry = line[0] + town::rightOf(headingOf(line[0], line[1])) * town::kLaneOffset;
  for (std::size_t i = 0; i < segments; ++i) {
    const fw::Vec2 d = headingOf(line[i], line[i + 1]);
    const fw::Vec2 r = town::rightOf(d);
    const float segLength = glm::distance(line[i], line[i + 1]);
    std::vector<float> local;
    for (float h : hurdles) {
      // The millimetre of slack keeps a hurdle at a straight's very end from being lost to
      // rounding.
      if (h >= segStart - 1e-3f && h <= segStart + segLength + 1e-3f) local.push_back(h - segStart);
    }

    // Where this straight ends in the lane: the end of the line, or the start of the corner's arc.
    fw::Vec2 exit = line[i + 1] + r * town::kLaneOffset;
    float radius = 0.0f;
    fw::Vec2 next{0.0f};
    bool rightTurn = false;
    if (i + 1 < segments) {
      next = headingOf(line[i + 1], line[i + 2]);
      // Where the two lanes' lines cross. Adding both offsets gives this point only for
      // right-angled turns: kLaneOffset before the centre lines' corner on a right turn, as far
      // beyond it on a left.
      const fw::Vec2 corner = line[i + 1] + r * town::kLaneOffset + town::rightOf(next) * town::kLaneOffset;
      rightTurn = glm::dot(next, r) > 0.0f;
      radius = rightTurn ? kRightTurnRadius : kLeftTurnRadius;
      exit = corner - d * radius;
    }

    // The straight, sampled so that swerves bend smoothly.
    const float startU = glm::dot(entry - line[i], d);
    const float endU = glm::dot(exit - line[i], d);
    const int steps = std::max(1, static_cast<int>(std::ceil((endU - startU) / kSampleStep)));
    for (int k = 0; k <= steps; ++k) {
      // The previous arc already ended here, so a second point would make a piece of no length.
      if (k == 0 && !out.empty()) continue;
      const float u = startU + (endU - startU) * static_cast<float>(k) / static_cast<float>(steps);
      float kerb = 0.0f;
      if (i == 0) kerb += kerbShiftAt(u, atStart);
      if (i + 1 == segments) kerb += kerbShiftAt(segLength - u, atEnd);
      const fw::Vec2 p = line[i] + d * u + r * (town::kLaneOffset - swerveAt(u, local) + kerb);
      out.push_back(town::ground(p, y));
    }

    if (i + 1 < segments) {
      // The corner's arc, from the end of this straight to the start of the next.
      const fw::Vec2 centre = exit + (rightTurn ? r : -r) * radius;
      const fw::Vec2 from = exit - centre;
      const fw::Vec2 to = (exit + d * radius + next * radius) - centre;
      const float a0 = std::atan2(from.y, from.x);
      // Brought into half a turn either way, so the arc takes the short way round: from pi to
      // -pi/2 the difference of -3pi/2 becomes pi/2.
      float sweep = std::atan2(to.y, to.x) - a0;
      while (sweep > glm::pi<float>()) sweep -= 2.0f * glm::pi<float>();
      while (sweep < -glm::pi<float>()) sweep += 2.0f * glm::pi<float>();
      const int arcSteps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) * radius / kSampleStep)));
      for (int k = 1; k <= arcSteps; ++k) {
        const float a = a0 + sweep * static_cast<float>(k) / static_cast<float>(arcSteps);
        out.push_back(town::ground(centre + fw::Vec2(std::cos(a), std::sin(a)) * radius, y));
      }
      entry = centre + to;
    }
    // The whole centre-line length, not the shorter or longer way driven round the corner, so
    // later hurdles stay in place.
    segStart += segLength;
  }
  return out;
}

}  // namespace fareway::route
