#pragma once

#include <cstdint>
#include <filesystem>

#include "replay/replay_header.hpp"

namespace fw {
class Runtime;
}

namespace fareway::replay {

// The run's start as a replay needs it, taken before the game is installed
// (the ad network reads its consent answer then): the scene it loads first
// and the menu selection it starts with, the seed, what the device
// reports as its memory (pinned from here on, so that every read of the run
// sees the value recorded), whether it has a window, the stored progress and
// the consent answer in dataFolder.
// The scene is build index 0, as the platform opens it; a run that starts
// elsewhere sets firstScene (and its selection) itself.
StartState captureStart(fw::Runtime& runtime, const std::filesystem::path& dataFolder, std::uint64_t seed,
                        bool window);
// The menu selection as it stands.
StartState::Selection currentSelection();

// Puts a fresh runtime, before the game is installed (or at least before its
// first frame, when the ad network must then reopen its consent), where the recorded run
// started: the scripts' static fields as a fresh process has them, the menu
// selection it started with, its seed, device memory and stored progress (in memory: a replay
// never touches the player's saved progress), and the consent answer in
// dataFolder (a folder of the replay's own). Throws std::runtime_error when
// the consent file cannot be written.
void restoreStart(const StartState& start, fw::Runtime& runtime, const std::filesystem::path& dataFolder);

}  // namespace fareway::replay
