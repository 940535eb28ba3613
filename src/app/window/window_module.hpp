#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/backend.hpp"

namespace fw {
class AudioBackend;
class Runtime;
}  // namespace fw

namespace fareway {

namespace replay {
class ReplayPlayer;
}
namespace scenario {
class ScenarioDisplay;
}

// What the window module is asked for. The window, its drawing and its sound
// (SDL, OpenGL, SDL_mixer and the fifty-odd libraries under them) live in a
// module of their own, loaded only when a run opens a window: a headless run
// (tests, scenarios, the headless demo) starts without them.
struct WindowRequest {
  std::string title;
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;
  // Writes the window's picture there after afterFrames frames, then ends the run.
  std::optional<std::filesystem::path> screenshot;
  std::int64_t afterFrames = 1;
  std::vector<std::filesystem::path> gamepadMappings;
  // Where F9 and the pause panel's button save the last minutes of the run.
  std::filesystem::path dataFolder;
  // A replay to show instead of the game played: the window's keys drive
  // the replay, and the game hears nothing from the window.
  replay::ReplayPlayer* replay = nullptr;
};

// The module's one entry point, "fareway_window_module", returns this table.
struct WindowModule {
  // The sound device of a windowed run, silent until the window has shown
  // its first frame; problem receives a line when it cannot be opened.
  std::unique_ptr<fw::AudioBackend> (*makeAudio)(std::function<void(const std::string&)> problem);
  // The window over runtime, with audio (made by makeAudio, or null) as its
  // sound. Null, after one line on err, when there is no display; throws
  // std::runtime_error when a screenshot was asked for and there is none, or
  // when drawing cannot start.
  std::unique_ptr<Backend> (*openWindow)(fw::Runtime& runtime, const WindowRequest& request,
                                         fw::AudioBackend* audio, std::ostream& err);
  // The window a scenario runs in (`--scenario FILE --window`): frames at the
  // scenario's fixed frame time, drawn, never paced, without sound. Throws
  // std::runtime_error when there is no display or drawing cannot start.
  std::unique_ptr<scenario::ScenarioDisplay> (*openScenarioWindow)(fw::Runtime& runtime,
                                                                   const WindowRequest& request, std::ostream& err);
};

// The name of the module's entry point, and its signature.
inline constexpr const char* kWindowModuleEntry = "fareway_window_module";
using WindowModuleEntry = const WindowModule* (*)();

}  // namespace fareway
