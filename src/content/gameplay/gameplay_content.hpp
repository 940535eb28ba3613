#pragma once

#include <string>
#include <vector>

#include "content/endless/chunk_catalogue.hpp"
#include "content/gameplay/level_layout.hpp"

namespace fareway {

// What the gameplay scene is built from: the level layouts of both level
// modes and the briefing texts, read from data/ once when the game starts.
struct GameplayContent {
  LevelSet outdoor;
  LevelSet indoor;
  std::vector<std::string> briefings;  // level n at n - 1, both modes
  ChunkCatalogue endless;              // the endless road's chunks
};

// Reads data/levels/outdoor.json, indoor.json and briefings.json; throws
// LevelFileError naming the file, the entry and what is wrong.
GameplayContent loadGameplayContent();

}  // namespace fareway
