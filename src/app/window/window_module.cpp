// The entry point of the window module (libfareway_window.so).
#include "app/window/window_module.hpp"

#include <ostream>
#include <stdexcept>

#include "app/window/scenario_window.hpp"
#include "app/window/windowed_runner.hpp"
#include "platform/sdl_mixer_audio.hpp"

namespace fareway {

namespace {

std::unique_ptr<fw::AudioBackend> makeAudio(std::function<void(const std::string&)> problem) {
  return std::make_unique<fw::SdlMixerAudio>(std::move(problem));
}

// An unset width or height keeps the default that WindowedOptions already holds.
WindowedOptions windowedOptions(const WindowRequest& request) {
  WindowedOptions options;
  options.window.title = request.title;
  options.window.width = request.width.value_or(options.window.width);
  options.window.height = request.height.value_or(options.window.height);
  options.window.fullscreen = request.fullscreen;
  options.screenshot = request.screenshot;
  options.afterFrames = request.afterFrames;
  options.gamepadMappings = request.gamepadMappings;
  options.dataFolder = request.dataFolder;
  return options;
}

std::unique_ptr<Backend> openWindow(fw::Runtime& runtime, const WindowRequest& request,
                                    fw::AudioBackend* audio, std::ostream& err) {
  try {
    // The cast gives null when audio is null or some other backend, so the runner gets either an
    // SdlMixerAudio or nothing.
    auto runner = std::make_unique<WindowedRunner>(runtime, windowedOptions(request),
                                                   dynamic_cast<fw::SdlMixerAudio*>(audio), err);
    if (request.replay != nullptr) runner->showReplay(*request.replay);
    return runner;
  } catch (const fw::WindowError& e) {
    // A screenshot needs the window, so its failure becomes an exception; otherwise null lets the
    // caller carry on without one. Exceptions other than WindowError pass through.
    if (request.screenshot) throw std::runtime_error(e.what());
    err << "fareway: " << e.what() << "; running headless instead\n";
    return nullptr;
  }
}

// Unlike openWindow, this has no headless fallback: a WindowError leaves as a plain
// std::runtime_error with the same text.
std::unique_ptr<scenario::ScenarioDisplay> openScenarioWindow(fw::Runtime& runtime, const WindowRequest& request,
                                                              std::ostream& err) {
  try {
    return std::make_unique<ScenarioWindow>(
        std::make_unique<WindowedRunner>(runtime, windowedOptions(request), nullptr, err));
  } catch (const fw::WindowError& e) {
    throw std::runtime_error(e.what());
  }
}

// The order must match the members of WindowModule. Static storage keeps the pointer handed out
// below valid while the module stays loaded.
const WindowModule kModule{makeAudio, openWindow, openScenarioWindow};

}  // namespace

}  // namespace fareway

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// the string in kWindowModuleEntry.
extern "C" __attribute__((visibility("default"))) const fareway::WindowModule* fareway_window_module() {
  return &fareway::kModule;
}
