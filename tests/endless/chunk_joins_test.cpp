/*
 * Checks the geometry that lets road chunks be laid end to end: centre lines must meet in place
 * and heading, bends must be quarter circles, and long random runs must not cross themselves. The
 * join and overlap tests use the game's own catalogue, so they guard its data as well as the code.
 * Positions are local to a chunk, whose origin is the middle of its south side on a tile, and
 * stepThrough gives the move from one chunk's origin to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "content/endless/chunk_catalogue.hpp"
#include "content/endless/chunk_geometry.hpp"

namespace fareway::test {
namespace {

using D = Direction;
using namespace endless;

ChunkCatalogue gameData() {
  return loadChunkCatalogue(std::string(FAREWAY_TEST_DATA_DIR) + "/../data/endless/chunks.json");
}

void expectNear(const fw::Vec3& a, const fw::Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Heading over the ground of the first or last piece of a line; height is ignored. The line needs
// two points at least, and those two must differ in x or z, or the normalisation divides by zero.
fw::Vec2 headingAt(const std::vector<fw::Vec3>& line, bool end) {
  const fw::Vec3 a = end ? line[line.size() - 2] : line[0];
  const fw::Vec3 b = end ? line.back() : line[1];
  return glm::normalize(fw::Vec2(b.x - a.x, b.z - a.z));
}

// Every kind that may follow another joins it: the road leaves one where it
// enters the next, with the same heading.
TEST(ChunkJoins, EveryPairThatMayFollowJoinsEndToEndWithTheSameHeading) {
  const ChunkCatalogue data = gameData();
  std::vector<ChunkKind> all = data.kinds;
  // The first chunk joins the list of predecessors but not the inner loop's successors, since it
  // is laid once, at the start.
  all.push_back(data.first);
  int pairs = 0;
  for (const ChunkKind& a : all) {
    const auto lineA = centreLine(a.entry, a.exit, a.size);
    for (const ChunkKind& b : data.kinds) {
      // The next chunk comes in by the side facing the exit: after an exit to the East, an entry
      // from the West.
      if (b.entry != opposite(a.exit)) continue;
      SCOPED_TRACE(a.name + " then " + b.name);
      const fw::Vec3 originB = stepThrough(a.exit, a.size);
      const auto lineB = centreLine(b.entry, b.exit, b.size);
      expectNear(lineA.back(), originB + lineB.front());
      // The first and last pieces of a bend are chords, half a bend step off its tangent.
      const float chord = glm::half_pi<float>() / kBendSteps * 0.5f + 1e-3f;  // radians
      // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
      // the clamp prevents that.
      const auto angle = [](fw::Vec2 u, fw::Vec2 v) {
        return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f));
      };
      const fw::Vec2 out = headingAt(lineA, true);
      const fw::Vec2 in = headingAt(lineB, false);
      EXPECT_LE(angle(out, outward(a.exit)), chord);
      EXPECT_LE(angle(in, outward(a.exit)), chord);
      // Two bends may stray from the shared heading in opposite directions, so the allowance
      // doubles.
      EXPECT_LE(angle(out, in), 2.0f * chord);
      ++pairs;
    }
  }
  // Keeps the test from passing emptily if the data held hardly any kinds that fit together.
  EXPECT_GT(pairs, 20);
}

// The circle's centre is the tile corner between the two sides. With a width of 40, the right bend
// runs from (0, 0) to (20, 20) in x and z around (20, 0), and its length is close to 31.4. The
// line is made of chords, slightly shorter than the arc, hence the wider tolerance on the length.
TEST(ChunkJoins, ABendIsAQuarterCircleOfHalfATileBetweenTheMiddlesOfTwoSides) {
  const fw::Vec2 tile{kTileWidth, kTileWidth};
  const auto right = centreLine(D::South, D::East, tile);
  expectNear(right.front(), {0.0f, 0.0f, 0.0f});
  expectNear(right.back(), {kTileWidth / 2, 0.0f, kTileWidth / 2});
  for (const fw::Vec3& p : right)
    EXPECT_NEAR(glm::distance(fw::Vec2(p.x, p.z), fw::Vec2(kTileWidth / 2, 0.0f)), kTileWidth / 2, 1e-3f);
  const auto left = centreLine(D::West, D::North, tile);
  expectNear(left.front(), {-kTileWidth / 2, 0.0f, kTileWidth / 2});
  expectNear(left.back(), {0.0f, 0.0f, kTileWidth});
  EXPECT_NEAR(lengthOf(left), glm::half_pi<float>() * kTileWidth / 2, 0.05f);
}

TEST(ChunkJoins, TheLaneKeepsToTheRightOfTheCentreLine) {
  const auto centre = centreLine(D::East, D::West, {80.0f, kTileWidth});
  const auto lane = offsetLine(centre, kLaneOffset);
  // Heading west, the right-hand side is north.
  expectNear(lane.front(), centre.front() + fw::Vec3(0.0f, 0.0f, kLaneOffset));
  expectNear(lane.back(), centre.back() + fw::Vec3(0.0f, 0.0f, kLaneOffset));
}

// Long runs drawn from the game's pool, as the generator lays them: no two
// chunks overlap, so the road never crosses itself.
TEST(ChunkJoins, RunsFromTheGamesPoolNeverOverlap) {
  const ChunkCatalogue data = gameData();
  // A kind is entered as many times as its weight, so an even draw from the pool picks a kind of
  // weight 3 three times as often as one of weight 1.
  std::vector<const ChunkKind*> pool;
  for (const auto& k : data.kinds) {
    for (int i = 0; i < k.weight; ++i) pool.push_back(&k);
  }
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    std::vector<Footprint> laid;
    const ChunkKind* previous = &data.first;
    fw::Vec3 origin(0.0f);
    // Moves the chunk's local footprint to the current origin, so origin must be advanced before
    // the call. Neighbours share an edge, which must not count as an overlap. A failed assertion
    // leaves the lambda, not the test, and that chunk is then not recorded.
    auto place = [&](const ChunkKind& k) {
      Footprint f = footprint(k.entry, k.exit, k.size);
      f.min += fw::Vec2(origin.x, origin.z);
      f.max += fw::Vec2(origin.x, origin.z);
      for (std::size_t i = 0; i < laid.size(); ++i) {
        ASSERT_FALSE(f.overlaps(laid[i]))
            << "seed " << seed << ": chunk " << laid.size() << " (" << k.name << ") overlaps chunk " << i;
      }
      laid.push_back(f);
    };
    place(*previous);
    for (int n = 0; n < 300; ++n) {
      std::vector<const ChunkKind*> fitting;
      for (const auto* k : pool) {
        if (k->entry == opposite(previous->exit)) fitting.push_back(k);
      }
      ASSERT_FALSE(fitting.empty());
      // The step depends on the chunk being left, so it is taken before previous is replaced.
      origin += stepThrough(previous->exit, previous->size);
      previous = fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(random)];
      place(*previous);
    }
  }
}

struct ShapeCase {
  const char* name;
  D entry;
  D exit;
  fw::Vec2 size;
  const char* problem;  // a part of the reason, empty when the shape is fine
};

class ChunkShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ChunkShapes, OnlyShapesThatJoinAreAccepted) {
  const ShapeCase c = GetParam();
  const std::string problem = shapeProblem(c.entry, c.exit, c.size);
  // An accepted shape must give an entirely empty reason; a refused one is matched by part of its
  // wording.
  if (std::string(c.problem).empty()) {
    EXPECT_EQ(problem, "");
  } else {
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

// Sizes are given along x and z, not as width and length: {120, 40} is a straight 120 metres long
// when it heads east, while {20, 80} heading north is 20 metres across.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ChunkShapes,
    ::testing::Values(ShapeCase{"StraightNorth", D::South, D::North, {40, 80}, ""},
                      ShapeCase{"StraightEast", D::West, D::East, {120, 40}, ""},
                      ShapeCase{"BendLeft", D::South, D::West, {40, 40}, ""},
                      ShapeCase{"BendBack", D::East, D::North, {40, 40}, ""},
                      ShapeCase{"UTurn", D::South, D::South, {40, 40}, "side it comes in by"},
                      ShapeCase{"HeadingSouth", D::West, D::South, {40, 40}, "never heads south"},
                      ShapeCase{"FromTheNorth", D::North, D::East, {40, 40}, "never heads south"},
                      ShapeCase{"WideBend", D::South, D::East, {80, 40}, "a bend must be 40 by 40"},
                      ShapeCase{"NarrowStraight", D::South, D::North, {20, 80}, "40 metres across"},
                      ShapeCase{"ShortStraight", D::West, D::East, {20, 40}, "40 to 400 metres long"},
                      ShapeCase{"NoSize", D::South, D::North, {0, 0}, "above 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fareway::test
