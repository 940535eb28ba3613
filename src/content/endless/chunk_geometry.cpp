/*
 * Works out where a chunk's road enters, runs and leaves, in the chunk's own frame with x east and
 * z north. The entry and exit points fix the ends, the centre line joins them by a straight or a
 * quarter circle, and the polyline helpers shift, measure and sample such a line. Lengths and
 * headings are taken on the ground, ignoring height. The functions share no state, but they expect
 * sides and sizes that shapeProblem has accepted.
 */
#include "content/endless/chunk_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace fareway::endless {

namespace {

constexpr float kHalf = kTileWidth * 0.5f;

fw::Vec2 flat(const fw::Vec3& v) { return {v.x, v.z}; }

}  // namespace

// Tolerance shrinks the test, so chunks that only share an edge do not overlap: with one ending at
// y 40 and the next starting there, 40 < 40 - 0.001 is false.
bool Footprint::overlaps(const Footprint& o, float tolerance) const {
  return min.x < o.max.x - tolerance && o.min.x < max.x - tolerance && min.y < o.max.y - tolerance &&
         o.min.y < max.y - tolerance;
}

fw::Vec2 outward(Direction side) {
  switch (side) {
    case Direction::North:
      return {0.0f, 1.0f};
    case Direction::East:
      return {1.0f, 0.0f};
    case Direction::South:
      return {0.0f, -1.0f};
    case Direction::West:
      return {-1.0f, 0.0f};
  }
  return {0.0f, 1.0f};
}

fw::Vec3 entryPoint(Direction side) {
  switch (side) {
    case Direction::South:
      return {0.0f, 0.0f, 0.0f};
    case Direction::West:
      return {-kHalf, 0.0f, kHalf};
    case Direction::East:
      return {kHalf, 0.0f, kHalf};
    case Direction::North:
      return {0.0f, 0.0f, kTileWidth};  // never laid: the road does not head south
  }
  return fw::Vec3(0.0f);
}

// The leaving point is the next chunk's entry point moved by the step to that chunk's origin, so
// the two roads meet by construction. Change an entry point and the exits follow.
fw::Vec3 exitPoint(Direction side, const fw::Vec2& size) {
  return stepThrough(side, size) + entryPoint(opposite(side));
}

bool isStraight(Direction entry, Direction exit) { return exit == opposite(entry); }

std::string shapeProblem(Direction entry, Direction exit, const fw::Vec2& size) {
  if (entry == exit) return "the road cannot leave by the side it comes in by";
  // With these pairs gone, seven joins remain: three straights (South to North, and both ways
  // between East and West) and four bends.
  if (exit == Direction::South || entry == Direction::North) {
    return "the road never heads south (so that it cannot cross itself): no chunk may leave by the South "
           "side or "
           "come in by the North side";
  }
  const auto metres = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  if (size.x <= 0.0f || size.y <= 0.0f) return "the size must be above 0 on both axes";
  if (!isStraight(entry, exit)) {
    if (std::fabs(size.x - kTileWidth) > 1e-3f || std::fabs(size.y - kTileWidth) > 1e-3f) {
      return "a bend must be " + metres(kTileWidth) + " by " + metres(kTileWidth) + " metres";
    }
    return {};
  }
  // Across is the axis the road does not run along. For West to East, size.y must be 40 and size.x
  // is the length.
  const bool north = exit == Direction::North;
  const float across = north ? size.x : size.y;
  const float along = north ? size.y : size.x;
  if (std::fabs(across - kTileWidth) > 1e-3f) {
    return std::string("a straight chunk must be ") + metres(kTileWidth) + " metres across its road (size " +
           (north ? "x" : "y") + ")";
  }
  if (along < kMinLength - 1e-3f || along > kMaxLength + 1e-3f) {
    return "a straight chunk must be " + metres(kMinLength) + " to " + metres(kMaxLength) + " metres long";
  }
  return {};
}

std::vector<fw::Vec3> centreLine(Direction entry, Direction exit, const fw::Vec2& size) {
  const fw::Vec3 from = entryPoint(entry);
  const fw::Vec3 to = exitPoint(exit, size);
  if (isStraight(entry, exit)) return {from, to};
  // A quarter circle about the tile corner that both ends are kHalf from.
  const fw::Vec2 out = outward(exit);
  // One radius from the entry along the exit heading. From the West to the North, (-20, 20) plus
  // (0, 20) gives the corner (-20, 40).
  const fw::Vec2 centre = flat(from) + out * kHalf;
  std::vector<fw::Vec3> line;
  const fw::Vec2 a = flat(from) - centre;
  const fw::Vec2 b = flat(to) - centre;
  const float start = std::atan2(a.y, a.x);
  float sweep = std::atan2(b.y, b.x) - start;
  // Brings the sweep back to the short way round. From the East to the North the angles run from
  // -90 to 180 degrees, a sweep of 270, which becomes -90; without this the road would circle
  // three quarters of the way round.
  if (sweep > glm::pi<float>()) sweep -= glm::two_pi<float>();
  if (sweep < -glm::pi<float>()) sweep += glm::two_pi<float>();
  for (int i = 0; i <= kBendSteps; ++i) {
    const float t = start + sweep * static_cast<float>(i) / static_cast<float>(kBendSteps);
    line.emplace_back(centre.x + kHalf * std::cos(t), 0.0f, centre.y + kHalf * std::sin(t));
  }
  // Sine and cosine leave small rounding errors, so the ends are set to the exact points to leave
  // no gap at the joins.
  line.front() = from;
  line.back() = to;
  return line;
}

// Each point moves square to the average of the headings before and after it, keeping its height
// and the number of points. Indices therefore still match the input line.
std::vector<fw::Vec3> offsetLine(const std::vector<fw::Vec3>& line, float right) {
  std::vector<fw::Vec3> out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const fw::Vec2 before = i > 0 ? flat(line[i]) - flat(line[i - 1]) : fw::Vec2(0.0f);
    const fw::Vec2 after = i + 1 < line.size() ? flat(line[i + 1]) - flat(line[i]) : fw::Vec2(0.0f);
    fw::Vec2 d = glm::length(before) > 0.0f ? glm::normalize(before) : fw::Vec2(0.0f);
    if (glm::length(after) > 0.0f) d += glm::normalize(after);
    // Repeated points add no heading, and opposite headings cancel out; when nothing is left,
    // north stands in, so a zero vector is never normalised.
    d = glm::length(d) > 0.0f ? glm::normalize(d) : fw::Vec2(0.0f, 1.0f);
    const fw::Vec2 side{d.y, -d.x};  // to the right of the heading, +Z forward and +X right
    out.emplace_back(line[i].x + side.x * right, line[i].y, line[i].z + side.y * right);
  }
  return out;
}

// Sums the straight pieces, so a bend measures about 31.39 metres and not the 31.42 of the true
// arc. Fewer than two points give 0.
float lengthOf(const std::vector<fw::Vec3>& line) {
  float total = 0.0f;
  for (std::size_t i = 1; i < line.size(); ++i) total += glm::distance(flat(line[i - 1]), flat(line[i]));
  return total;
}

// Clamps to both ends of the line. With points at z 0, 10 and 30, along 15 uses up the first
// piece, leaves 5 of the next 20, and so gives t 0.25 and z 15.
fw::Vec3 pointAlong(const std::vector<fw::Vec3>& line, float along, fw::Vec2* heading) {
  float left = std::max(0.0f, along);
  for (std::size_t i = 1; i < line.size(); ++i) {
    const float piece = glm::distance(flat(line[i - 1]), flat(line[i]));
    if (left <= piece || i + 1 == line.size()) {
      const float t = piece > 0.0f ? std::min(1.0f, left / piece) : 0.0f;
      if (heading != nullptr)
        *heading = piece > 0.0f ? glm::normalize(flat(line[i]) - flat(line[i - 1])) : fw::Vec2(0, 1);
      return line[i - 1] + (line[i] - line[i - 1]) * t;
    }
    left -= piece;
  }
  if (heading != nullptr) *heading = {0.0f, 1.0f};
  return line.empty() ? fw::Vec3(0.0f) : line.back();
}

// Straights extend from the entry side, so a 100 metre chunk from East to West covers x from -80
// to 20. Bends fall to the last branch and fill the square tile.
Footprint footprint(Direction entry, Direction exit, const fw::Vec2& size) {
  Footprint f;
  if (exit == Direction::North && entry == Direction::South) {
    f.min = {-kHalf, 0.0f};
    f.max = {kHalf, size.y};
  } else if (entry == Direction::West && exit == Direction::East) {
    f.min = {-kHalf, 0.0f};
    f.max = {size.x - kHalf, kTileWidth};
  } else if (entry == Direction::East && exit == Direction::West) {
    f.min = {kHalf - size.x, 0.0f};
    f.max = {kHalf, kTileWidth};
  } else {
    f.min = {-kHalf, 0.0f};
    f.max = {kHalf, kTileWidth};
  }
  return f;
}

}  // namespace fareway::endless
