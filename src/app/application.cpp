#include "app/application.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/command_line.hpp"
#include "app/data_folder.hpp"
#include "app/headless_runner.hpp"
#include "app/window_module_loader.hpp"
#include "automation/scenario_display.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_backend.hpp"
#include "replay/game_version.hpp"
#include "replay/recording.hpp"
#include "replay/replay_player.hpp"
#include "replay/start_state.hpp"

namespace fareway {

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

std::uint64_t freshSeed() {
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::time(nullptr));
}

WindowRequest windowRequest(const CommandLine& cmd, const DataFolder& folder) {
  WindowRequest request;
  request.title = "Fareway";
  request.width = cmd.windowWidth;
  request.height = cmd.windowHeight;
  request.fullscreen = cmd.fullscreen;
  request.screenshot = cmd.screenshot;
  request.afterFrames = cmd.afterFrames.value_or(1);
  request.gamepadMappings = {folder.path() / "gamecontrollerdb.txt"};
  request.dataFolder = folder.path();
  return request;
}

// The window module's sound device, made when the game first asks for it;
// `made` is pointed at it then.
std::function<std::unique_ptr<fw::AudioBackend>()> soundDevice(fw::Runtime& runtime,
                                                               const WindowModule& window,
                                                               fw::AudioBackend*& made) {
  return [&runtime, &window, &made] {
    auto device = window.makeAudio([&runtime](const std::string& line) { runtime.log().info(line); });
    made = device.get();
    return device;
  };
}

DataFolder openDataFolder(const CommandLine& cmd) {
  // A replay plays in a folder of its own: it never touches the player's progress.
  if ((cmd.scenario && !cmd.dataDir) || cmd.replay) return DataFolder::temporary();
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
  // Every run has a seed it knows, so that its recording can replay it.
  const std::uint64_t seed = cmd.seed.value_or(freshSeed());
  runtime.random().seed(seed);
  replay::StartState start;
  if (!cmd.scenario) start = replay::captureStart(runtime, folder.path(), seed, !cmd.headless);

  GameOptions options;
  options.dataFolder = folder.path();
  // A window asks the player for ad consent; headless runs and scenarios take the scripted answer.
  options.consentDialog = !cmd.headless && !cmd.scenario;
  // Only a run that may open a window loads what windows, drawing and sound need.
  const WindowModule* window = nullptr;
  if (!cmd.headless) {
    std::string why;
    window = loadWindowModule(why);
    if (window == nullptr && (cmd.screenshot || cmd.window)) {
      err << "fareway: cannot load the window: " << why << "\n";
      return kExitFailure;
    }
    if (window == nullptr)
      err << "fareway: cannot load the window (" << why << "); running headless instead\n";
  }
  fw::AudioBackend* audio = nullptr;  // the runtime owns it
  // A scenario hears through the null device's record, in a window too.
  if (window != nullptr && !cmd.scenario) options.audioDevice = soundDevice(runtime, *window, audio);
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
      // --window: the same scenario in a window that draws every frame.
      std::unique_ptr<scenario::ScenarioDisplay> display;
      if (window != nullptr) {
        try {
          display = window->openScenarioWindow(runtime, windowRequest(cmd, folder), err);
        } catch (const std::exception& e) {
          err << "fareway: --window: " << e.what() << "\n";
          return kExitFailure;
        }
        runner.setDisplay(display.get());
      }
      status = runner.run(*cmd.scenario, out, err);
      healthy = !runner.gameStopped();
    } else {
      std::unique_ptr<Backend> backend;
      if (window != nullptr) backend = window->openWindow(runtime, windowRequest(cmd, folder), audio, err);
      double tick = replay::Recording::kWindowTickSeconds;
      if (backend == nullptr) {
        // The headless demo: the autopilot plays outdoor level 1 (for --frames frames, when given).
        backend = std::make_unique<HeadlessRunner>(cmd.frames, frameSeconds, out);
        start.firstScene = HeadlessRunner::prepare(runtime);
        start.selection = replay::currentSelection();
        tick = frameSeconds;
      }
      std::unique_ptr<replay::Recording> recording;
      try {
        recording = std::make_unique<replay::Recording>(runtime, start, tick, cmd.record);
      } catch (const std::runtime_error& e) {
        err << "fareway: --record: " << e.what() << "\n";
        return kExitUsage;
      }
      runtime.loadScene(start.firstScene);
      backend->setRecording(recording.get());
      status = backend->run(runtime);
      recording->finish();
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

// --replay FILE: the recorded run played again from its start, in the
// window or headless, and whether it went as recorded.
int runReplay(const CommandLine& cmd, const DataFolder& folder, std::ostream& out, std::ostream& err) {
  std::optional<replay::ReplayReader> reader;
  try {
    reader.emplace(replay::ReplayReader::open(*cmd.replay, replay::gameVersion()));
  } catch (const replay::ReplayError& e) {
    err << "fareway: " << e.what() << "\n";
    return kExitUsage;
  }
  fw::Runtime runtime;
  // A replay opens no browser, in the window or not.
  runtime.services().setHeadless(true);
  runtime.log().setEcho(cmd.verbose);
  const replay::ReplayHeader& header = reader->header();
  try {
    replay::restoreStart(header.start, runtime, folder.path());
  } catch (const std::runtime_error& e) {
    err << "fareway: " << e.what() << "\n";
    return kExitFailure;
  }
  GameOptions options;
  options.dataFolder = folder.path();
  options.consentDialog = header.start.window;
  const WindowModule* window = nullptr;
  if (!cmd.headless) {
    std::string why;
    window = loadWindowModule(why);
    if (window == nullptr)
      err << "fareway: cannot load the window (" << why << "); playing headless instead\n";
  }
  fw::AudioBackend* audio = nullptr;  // the runtime owns it
  if (window != nullptr) options.audioDevice = soundDevice(runtime, *window, audio);
  // The window opens on the size the run had, unless told otherwise.
  WindowRequest request = windowRequest(cmd, folder);
  if (const auto& screen = reader->firstScreen(); screen && !cmd.windowWidth) {
    request.width = screen->width;
    request.height = screen->height;
  }
  installGame(runtime, options);
  try {
    replay::ReplayPlayer player(runtime, std::move(*reader));
    request.replay = &player;
    std::unique_ptr<Backend> backend;
    if (window != nullptr) backend = window->openWindow(runtime, request, audio, err);
    if (backend != nullptr) {
      backend->run(runtime);
    } else {
      while (player.step()) {
      }
    }
    out << player.report() << "\n";
    const bool matched = !player.difference();
    runtime.shutdown();
    return matched ? 0 : kExitFailure;
  } catch (const std::exception& e) {
    err << "fareway: the game stopped: " << e.what() << "\n";
    return kExitFailure;
  }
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
    return cmd.replay ? runReplay(cmd, folder, out, err) : runGame(cmd, folder, out, err);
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
