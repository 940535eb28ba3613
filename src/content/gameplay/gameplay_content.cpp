/*
 * Gathers the game data in one pass, file after file, into a single struct returned by value; the
 * outdoor levels are loaded with 1, the indoor ones with 2.
 */
#include "content/gameplay/gameplay_content.hpp"

#include "content/gameplay/level_file.hpp"
#include "content/menu/game_data_file.hpp"

namespace fareway {

GameplayContent loadGameplayContent() {
  GameplayContent content;
  content.outdoor = loadLevelFile(findGameDataFile("levels/outdoor.json"), 1);
  content.indoor = loadLevelFile(findGameDataFile("levels/indoor.json"), 2);
  content.briefings = loadBriefingFile(findGameDataFile("levels/briefings.json"));
  content.endless = loadChunkCatalogue(findGameDataFile("endless/chunks.json"));
  return content;
}

}  // namespace fareway
