#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "game/endless/level_chunk_data.hpp"

namespace fareway {

// A chunk data file that cannot be used: the message names the file, the
// line and column, the entry ("kinds[3].exit") and what is wrong with it.
class ChunkFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One kind of chunk as the data file describes it.
struct ChunkKind {
  std::string name;
  fw::Vec2 size{0.0f};  // metres: x along world X, y along world Z
  Direction entry = Direction::South;
  Direction exit = Direction::North;
  int weight = 1;                     // times the kind is listed in the pool
  std::vector<std::string> variants;  // layouts laid for it, one picked per chunk
};

// The endless road's chunks: the first one, which the scene holds where the
// road starts, and the pool the generator draws from.
struct ChunkCatalogue {
  ChunkKind first;
  std::vector<ChunkKind> kinds;
  int chunksAhead = 10;  // chunks laid ahead of the first one when the road starts
};

// The layouts a chunk can be laid with, by name, and why one does not fit a kind (empty when it does).
const std::vector<std::string>& chunkVariantNames();
std::string variantProblem(const ChunkKind& kind, std::string_view variant);

// Reads and checks data/endless/chunks.json: every kind can be laid with the
// joins of chunk_geometry.hpp, and every side that some chunk leaves by has a
// kind that comes in by the side facing it.
ChunkCatalogue loadChunkCatalogue(const std::filesystem::path& file);
ChunkCatalogue parseChunkCatalogue(std::string_view text, const std::string& fileName);

}  // namespace fareway
