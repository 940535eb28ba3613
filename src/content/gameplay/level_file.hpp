#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/gameplay/level_layout.hpp"

namespace fareway {

// A level data file that cannot be used: the message names the file, the
// line and column, the entry ("levels[3].hurdles[0]") and what is wrong
// with it.
class LevelFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Rules every level keeps, so that it can be driven and completed.
namespace level_rules {
inline constexpr int kLevelsPerMode = 10;
inline constexpr float kMinRoute = 400.0f;        // metres from the start to the drop stop
inline constexpr float kMaxRoute = 1500.0f;
inline constexpr float kStopRunIn = 60.0f;        // metres of straight street before each stop
inline constexpr float kStopRunOut = 30.0f;       // metres of straight street after the pick-up stop
inline constexpr float kStartRun = 30.0f;         // metres of straight street after the start
inline constexpr float kStopKeepOut = 25.0f;      // metres around a stop where nothing else is placed
inline constexpr float kHurdleBefore = 45.0f;     // metres of straight before a hurdle
inline constexpr float kHurdleAfter = 35.0f;      // metres of straight after a hurdle
inline constexpr float kHurdleGap = 100.0f;       // metres between hurdles
inline constexpr float kTrafficClearance = 25.0f; // metres from a parked car to a corner or stop
inline constexpr float kTrafficToHurdle = 60.0f;  // metres from a parked car to a hurdle
inline constexpr float kMinCruise = 15.0f;        // km/h
inline constexpr float kMaxCruise = 60.0f;
}  // namespace level_rules

// Reads and checks the levels of one mode (1 outdoor, 2 indoor).
LevelSet loadLevelFile(const std::filesystem::path& file, int mode);
// The same for a text in memory; fileName is used in the messages.
LevelSet parseLevelFile(std::string_view text, const std::string& fileName, int mode);

// Reads the level instructions, one per level, shared by both modes.
std::vector<std::string> loadBriefingFile(const std::filesystem::path& file);
std::vector<std::string> parseBriefingFile(std::string_view text, const std::string& fileName);

}  // namespace fareway
