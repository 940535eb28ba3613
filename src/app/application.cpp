#include "app/application.hpp"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/headless_runner.hpp"
#include "app/windowed_runner.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "platform/sdl_mixer_audio.hpp"

namespace fareway {

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// The window, or null (after one line on err) when there is no display to open it on.
std::unique_ptr<Backend> openWindow(const CommandLine& cmd, const DataFolder& folder, fw::Runtime& runtime,
                                    fw::SdlMixerAudio* audio, std::ostream& err) {
  WindowedOptions options;
  options.window.title = "Fareway";
  options.window.width = cmd.windowWidth.value_or(options.window.width);
  options.window.height = cmd.windowHeight.value_or(options.window.height);
  options.window.fullscreen = cmd.fullscreen;
  options.screenshot = cmd.screenshot;
  options.afterFrames = cmd.afterFrames.value_or(1);
  options.gamepadMappings = {folder.path() / "gamecontrollerdb.txt"};
  try {
    return std::make_unique<WindowedRunner>(runtime, std::move(options), audio, err);
  } catch (const fw::WindowError& e) {
    if (cmd.screenshot) throw;
    err << "fareway: " << e.what() << "; running headless instead\n";
    return nullptr;
  }
}

DataFolder openDataFolder(const CommandLine& cmd) {
  if (cmd.scenario && !cmd.dataDir) return DataFolder::temporary();
  return DataFolder::open(cmd.dataDir, [](const char* name) { return std::getenv(name); });
}

int runGame(const CommandLine& cmd, const DataFolder& folder, std::ostream& out, std::ostream& err) {
  fw::Runtime runtime;
  // No run opens a browser or a device until the window exists.
  runtime.services().setHeadless(true);
  runtime.log().setEcho(cmd.verbose || !cmd.scenario);
  const auto logFile = folder.path() / "fareway.log";
  if (!runtime.log().openFile(logFile))
    err << "fareway: cannot write the log file " << logFile.string() << "\n";
  runtime.setPreferenceStore(fw::PreferenceStore::open(
      folder.path(), [&runtime](const std::string& line) { runtime.log().error(line); }));
  if (cmd.seed) runtime.random().seed(*cmd.seed);

  GameOptions options;
  options.dataFolder = folder.path();
  // A window asks the player for ad consent; headless runs take the scripted answer.
  options.consentDialog = !cmd.headless;
  fw::SdlMixerAudio* audio = nullptr;  // the runtime owns it
  if (!cmd.headless) {
    options.audioDevice = [&runtime, &audio] {
      auto device = std::make_unique<fw::SdlMixerAudio>(
          [&runtime](const std::string& line) { runtime.log().info(line); });
      audio = device.get();
      return device;
    };
  }
  try {
    installGame(runtime, options);
  } catch (const std::exception& e) {
    // A data file that cannot be used: its message names the file, the place and what is wrong.
    err << "fareway: " << e.what() << "\n";
    return kExitUsage;
  }
  const double frameSeconds = cmd.frameSeconds.value_or(CommandLine::kDefaultFrameSeconds);

  bool healthy = true;
  int status = 0;
  try {
    if (cmd.scenario) {
      scenario::ScenarioRunner runner(runtime);
      runner.setFrameSeconds(frameSeconds);
      status = runner.run(*cmd.scenario, out, err);
      healthy = !runner.gameStopped();
    } else {
      runtime.loadScene(0);
      std::unique_ptr<Backend> backend;
      if (!cmd.headless) backend = openWindow(cmd, folder, runtime, audio, err);
      if (backend == nullptr) {
        // The headless demo: the autopilot plays outdoor level 1 (for --frames frames, when given).
        backend = std::make_unique<HeadlessRunner>(cmd.frames, frameSeconds, out);
      }
      status = backend->run(runtime);
    }
  } catch (const std::exception& e) {
    // The game itself failed (a bad data file, a broken scene); what it wrote
    // to the log so far is in the log file.
    err << "fareway: the game stopped: " << e.what() << "\n";
    return kExitFailure;
  }
  // After a frame that threw the runtime is not fit to run callbacks; every
  // write to the store is committed already.
  if (healthy) runtime.shutdown();
  return status;
}

}  // namespace

int runApplication(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  CommandLine cmd;
  try {
    cmd = parseCommandLine(args);
  } catch (const CommandLineError& e) {
    err << "fareway: " << e.what() << "\n";
    return kExitUsage;
  }
  if (cmd.help) {
    out << usageText();
    return 0;
  }
  if (cmd.version) {
    out << "fareway " << FAREWAY_VERSION << "\n";
    return 0;
  }
  try {
    DataFolder folder = openDataFolder(cmd);
    return runGame(cmd, folder, out, err);
  } catch (const DataFolder::Error& e) {
    err << "fareway: " << (cmd.dataDir ? "--data-dir: " : "") << e.what() << "\n";
    return cmd.dataDir ? kExitUsage : kExitFailure;
  } catch (const std::exception& e) {
    // Caught here so that the way out unwinds and a temporary data folder is removed.
    err << "fareway: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace fareway
