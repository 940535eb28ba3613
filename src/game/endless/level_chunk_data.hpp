#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/asset.hpp"

namespace fareway {

// The sides of a chunk, by the way out through them.
enum class Direction : std::int32_t {
  North = 0,  // toward +Z
  East = 1,   // toward +X
  South = 2,  // toward -Z
  West = 3    // toward -X
};

Direction opposite(Direction side);
// How far the next chunk's origin lies from a chunk's of that size whose road leaves through side.
fw::Vec3 stepThrough(Direction side, const fw::Vec2& size);
std::string_view directionName(Direction side);

// One kind of chunk of the endless road: its extent, the sides the road
// enters and leaves it by, and the interchangeable templates laid for it.
// A data asset: the asset library owns it, generators hold it by handle.
class LevelChunkData final : public fw::Asset {
 public:
  explicit LevelChunkData(std::string name) : fw::Asset(std::move(name)) {}
  std::string_view kind() const override { return "chunk data"; }

  fw::Vec2 chunkSize{10.0f, 10.0f};             // metres: x along world X, y along world Z
  std::vector<fw::ObjectTemplate> levelChunks;  // variants; one is picked per spawn
  Direction entryDirection = Direction::North;  // the side the road comes in by
  Direction exitDirection = Direction::North;   // the side the road leaves by
};

}  // namespace fareway
