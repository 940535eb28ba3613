// The entry point of the window module (libfareway_window.so).
#include "app/window/window_module.hpp"

#include <ostream>
#include <stdexcept>

#include "app/window/windowed_runner.hpp"
#include "platform/sdl_mixer_audio.hpp"

namespace fareway {

namespace {

std::unique_ptr<fw::AudioBackend> makeAudio(std::function<void(const std::string&)> problem) {
  return std::make_unique<fw::SdlMixerAudio>(std::move(problem));
}

std::unique_ptr<Backend> openWindow(fw::Runtime& runtime, const WindowRequest& request,
                                    fw::AudioBackend* audio, std::ostream& err) {
  WindowedOptions options;
  options.window.title = request.title;
  options.window.width = request.width.value_or(options.window.width);
  options.window.height = request.height.value_or(options.window.height);
  options.window.fullscreen = request.fullscreen;
  options.screenshot = request.screenshot;
  options.afterFrames = request.afterFrames;
  options.gamepadMappings = request.gamepadMappings;
  options.dataFolder = request.dataFolder;
  try {
    auto runner = std::make_unique<WindowedRunner>(runtime, std::move(options),
                                                   dynamic_cast<fw::SdlMixerAudio*>(audio), err);
    if (request.replay != nullptr) runner->showReplay(*request.replay);
    return runner;
  } catch (const fw::WindowError& e) {
    if (request.screenshot) throw std::runtime_error(e.what());
    err << "fareway: " << e.what() << "; running headless instead\n";
    return nullptr;
  }
}

const WindowModule kModule{makeAudio, openWindow};

}  // namespace

}  // namespace fareway

extern "C" __attribute__((visibility("default"))) const fareway::WindowModule* fareway_window_module() {
  return &fareway::kModule;
}
