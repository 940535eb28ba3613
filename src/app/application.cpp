#include "app/application.hpp"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/headless_runner.hpp"
#include "app/window_module_loader.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_backend.hpp"

namespace fareway {

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

WindowRequest windowRequest(const CommandLine& cmd, const DataFolder& folder) {
  WindowRequest request;
  request.title = "Fareway";
  request.width = cmd.windowWidth;
  request.height = cmd.windowHeight;
  request.fullscreen = cmd.fullscreen;
  request.screenshot = cmd.screenshot;
  request.afterFrames = cmd.afterFrames.value_or(1);
  request.gamepadMappings = {folder.path() / "gamecontrollerdb.txt"};
  return request;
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
  // Only a run that may open a window loads what windows, drawing and sound need.
  const WindowModule* window = nullptr;
  if (!cmd.headless && !cmd.scenario) {
    std::string why;
    window = loadWindowModule(why);
    if (window == nullptr && cmd.screenshot) {
      err << "fareway: cannot load the window: " << why << "\n";
      return kExitFailure;
    }
    if (window == nullptr)
      err << "fareway: cannot load the window (" << why << "); running headless instead\n";
  }
  fw::AudioBackend* audio = nullptr;  // the runtime owns it
  if (window != nullptr) {
    options.audioDevice = [&runtime, &audio, window] {
      auto device = window->makeAudio([&runtime](const std::string& line) { runtime.log().info(line); });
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
      if (window != nullptr) backend = window->openWindow(runtime, windowRequest(cmd, folder), audio, err);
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
