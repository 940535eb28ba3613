#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/endless/level_chunk_data.hpp"

// How the endless road's chunks join. Every chunk is laid unturned with its
// origin where the generator puts it, and its road enters and leaves at fixed
// places of its sides, so that the place a chunk's road leaves by is exactly
// where the next chunk's road comes in:
//
//   entering from the South (heading north): at the origin;
//   entering from the West (heading east):   kTileWidth / 2 west of the origin and kTileWidth / 2 north;
//   entering from the East (heading west):   kTileWidth / 2 east of the origin and kTileWidth / 2 north.
//
// A road that heads north runs up the middle of a strip kTileWidth wide; one
// that heads east or west runs along the middle of a row kTileWidth deep; a
// bend is a quarter circle of radius kTileWidth / 2 in a square tile. The
// road never heads south, and never turns back through the side it came in
// by, so the chunks of a run never overlap and the road never crosses itself.
namespace fareway::endless {

inline constexpr float kTileWidth = 40.0f;     // metres across a chunk, side to side of its road
inline constexpr float kMinLength = 40.0f;     // metres of the shortest straight
inline constexpr float kMaxLength = 400.0f;    // metres of the longest straight
inline constexpr float kRoadHalfWidth = 7.0f;  // metres from the centre line to the road's edge
inline constexpr float kLaneOffset = 3.0f;     // metres from the centre line to the middle of the bus's lane
inline constexpr float kRoadY = 0.02f;         // metres of the road surface above the ground
inline constexpr int kBendSteps = 12;          // straight pieces a bend's centre line is drawn with

// A chunk's footprint in its own frame, metres (x, z).
struct Footprint {
  fw::Vec2 min{0.0f};
  fw::Vec2 max{0.0f};
  bool overlaps(const Footprint& o, float tolerance = 1e-3f) const;
};

// Unit heading on the ground (x, z) of a road that goes out through that side.
fw::Vec2 outward(Direction side);
// Where the road comes in through side, in the chunk's frame (y 0).
fw::Vec3 entryPoint(Direction side);
// Where the road of a chunk of that size leaves through side, in its frame.
fw::Vec3 exitPoint(Direction side, const fw::Vec2& size);

// Why a kind of chunk cannot be laid with these joins; empty when it can.
std::string shapeProblem(Direction entry, Direction exit, const fw::Vec2& size);
bool isStraight(Direction entry, Direction exit);

// The road's centre line from its entry to its exit, in the chunk's frame, at height 0.
std::vector<fw::Vec3> centreLine(Direction entry, Direction exit, const fw::Vec2& size);
// A line offset sideways from a polyline: metres to the right of its heading (negative: left).
std::vector<fw::Vec3> offsetLine(const std::vector<fw::Vec3>& line, float right);
// The point and heading at a distance along a polyline (ground heading, unit).
fw::Vec3 pointAlong(const std::vector<fw::Vec3>& line, float along, fw::Vec2* heading = nullptr);
float lengthOf(const std::vector<fw::Vec3>& line);
Footprint footprint(Direction entry, Direction exit, const fw::Vec2& size);

}  // namespace fareway::endless
