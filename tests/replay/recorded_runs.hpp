#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "replay/replay_player.hpp"
#include "replay/replay_reader.hpp"
#include "sdk/ads/outcomes.hpp"

namespace fw {
class Runtime;
}

// Runs recorded as the application records them, for the replay tests.
namespace fareway::replay {

constexpr double kFrame = 1.0 / 60.0;

struct Pose {
  fw::Vec3 position{0.0f};
  fw::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool operator==(const Pose&) const = default;
};

// The bus of the gameplay scene, where it stands; the zero pose without one.
Pose busPose();

// How a run ended: its replay file (when recorded), the bus, the store and the SDKs.
struct Ending {
  std::vector<std::uint8_t> file;
  Pose pose;
  std::vector<std::pair<std::string, int>> store;
  std::optional<Difference> difference;
  std::int64_t frames = 0;
  std::optional<fw::ads::ConsentChoice> consent{};
  bool adsStarted = false;  // the ad network has initialised
  std::size_t analyticsEvents = 0;
  std::size_t adsClosed = 0;        // full-screen ads the ad manager saw closed
  bool outdoorLevelsShown = false;  // the menu's list of outdoor levels is on screen
};

// The runtime as the recording started, with the game installed on a store
// in folder: ready for a ReplayPlayer of the reader's frames.
void startAsRecorded(const ReplayReader& reader, fw::Runtime& runtime, const std::filesystem::path& folder);

// The consent answer, the ad network's start, the full-screen ads closed,
// the analytics events and whether the menu shows the outdoor levels, into e.
void noteSdks(fw::Runtime& runtime, Ending& e);

// The headless demo (the autopilot plays outdoor level 1), recorded for
// `frames` frames (or to its end) as the application runs it.
Ending recordDemo(std::int64_t frames);

}  // namespace fareway::replay
