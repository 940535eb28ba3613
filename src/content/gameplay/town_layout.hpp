#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "content/gameplay/town_grid.hpp"
#include "engine/core/math.hpp"

// Where everything of the town stands: its streets, blocks, buildings, trees
// and road lines, the same on every run. The town is drawn in pieces, one
// for each block and one for each stretch of country road, so that the
// renderer leaves out the pieces that are off screen; a piece's number is
// its block's, and after the blocks come the stretches of the four roads out.
namespace fareway::town {

inline constexpr float kCountryRoadReach = 1600.0f;  // metres: the roads out of town run this far
inline constexpr int kBlocksAcross = static_cast<int>(2.0f * kGridHalf / kSpacing);
inline constexpr int kBlocks = kBlocksAcross * kBlocksAcross;

// Street centre lines: along X at each grid z, along Z at each grid x.
template <class F>
void forEachStreet(F&& f) {
  for (float v = -kGridHalf; v <= kGridHalf + 1.0f; v += kSpacing) {
    f(true, v);   // along X, at z = v
    f(false, v);  // along Z, at x = v
  }
}

// Blocks between the streets: centre, whether it lies in the built-up town,
// and its number in this order.
template <class F>
void forEachBlock(F&& f) {
  int index = 0;
  for (float x = -kGridHalf + kSpacing * 0.5f; x < kGridHalf; x += kSpacing) {
    for (float z = -kGridHalf + kSpacing * 0.5f; z < kGridHalf; z += kSpacing) {
      f(fw::Vec2(x, z), std::fabs(x) < kTownHalf && std::fabs(z) < kTownHalf, index++);
    }
  }
}

// The number of the block p (x, z) lies in, or of the nearest one, as forEachBlock counts them.
int blockAt(fw::Vec2 p);
fw::Vec2 blockCentre(int block);
// "Block1".., then "CountryRoad1"..
std::string pieceName(int piece);

struct Building {
  int piece;
  int facade;  // 0..3, the look of its walls
  fw::Vec3 base;
  fw::Vec3 size;
  float yaw;  // degrees
};

// Buildings stand behind the pavement in a ring round each town block, wall
// to wall along each side, leaving the block's corners open; the outskirts
// get a farmhouse or two among fields and trees. inner: metres
// from a block's middle to its kerb. Facade by facade, the order the town's
// collider has always taken them in.
std::vector<Building> buildings(float inner);

struct Tree {
  int piece;
  fw::Vec2 at;
  float height;  // metres
};

// Trees: along the pavements in town, in clumps in the outskirts, and along the country roads.
std::vector<Tree> trees(float inner);

// The box a tree's crown fills, as drawn: from bottom metres above the ground, centred on its trunk.
struct Crown {
  float bottom;
  fw::Vec3 size;
};
inline Crown crownOf(const Tree& t) {
  return {t.height * 0.4f, {t.height * 0.55f, t.height * 0.6f, t.height * 0.55f}};
}

struct Marking {
  int piece;
  bool dash;  // a dash of the centre line; else a solid edge line
  fw::Vec3 centre;
  fw::Vec2 size;  // metres across and along
  float yaw;      // degrees
};

// Dashed centre lines and solid edge lines on every street between crossings.
// Each stretch between two crossings goes with the block beside it (on its
// lower side, where there is one).
std::vector<Marking> markings();

}  // namespace fareway::town
