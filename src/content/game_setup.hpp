#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace fw {
class Runtime;
class AudioBackend;
}  // namespace fw

namespace fareway {

struct GameOptions {
  // Makes the sound device; unset: the null device, which plays nothing and
  // records every request (headless runs).
  std::function<std::unique_ptr<fw::AudioBackend>()> audioDevice;
  // The player's data folder, where the ad network keeps the consent answer
  // and the analytics service its events. Empty: a run without either (ads
  // and analytics stay off).
  std::filesystem::path dataFolder;
  // Ask for ad consent with a dialog the player answers (windowed runs);
  // otherwise the scripted answer is taken.
  bool consentDialog = false;
};

// Makes a fresh runtime into the game: adds the runtime modules, registers
// the game's script classes and lays out the scene list (build index 0 is the
// start-up scene). Call it once, before any scene loads.
void installGame(fw::Runtime& runtime, const GameOptions& options = {});

}  // namespace fareway
