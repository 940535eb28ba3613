// The windowed game's frame time and start-up time, under Xvfb with Mesa's
// software renderer (the bench starts its own X server).
//
// GameplayMidDrive: level 1 of the outdoor levels at 1280x720, driven by the
// autopilot past the briefing and on toward the pick-up stop; every frame is
// the real thing (events, the game's frame, drawing, the swap), unpaced.
// Counters: median and 99th-percentile frame milliseconds, and the shares of
// the frame spent simulating, building the draw calls and presenting (which
// on a software renderer includes finishing the GL work).
//
// StartToFirstMenuFrame: from starting the program to the log line that the
// first frame of the menu scene is on screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/windowed_runner.hpp"
#include "automation/autopilot.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "platform/virtual_display.hpp"
#include "render/png_file.hpp"
#include "render/render_module.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 1.0 / 60.0;          // seconds of the warm-up's fixed frames
constexpr double kDriveBeforeTiming = 6.0;    // seconds of driving before frames are timed
constexpr double kMostWarmUp = 60.0;          // seconds of game time the warm-up may take

fw::VirtualDisplay& display() {
  static fw::VirtualDisplay d;
  d.makeDefault();
  return d;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::clamp(p * static_cast<double>(v.size() - 1), 0.0,
                                                      static_cast<double>(v.size() - 1)));
  return v[i];
}

void GameplayMidDrive(benchmark::State& state) {
  display();
  fw::Runtime runtime;
  runtime.log().setEcho(false);
  fareway::installGame(runtime);
  if (runtime.buildIndexOf("GamePlay") < 0) {
    state.SkipWithError("the build list has no GamePlay scene");
    return;
  }
  std::ostringstream err;
  fareway::WindowedOptions options;
  fareway::WindowedRunner runner(runtime, options, nullptr, err);
  runner.setPacing(false);

  fareway::MainMenuControllerOrvantaQX_Ridemark::mode = 1;
  fareway::MainMenuControllerOrvantaQX_Ridemark::levelNo = 1;
  fareway::MainMenuControllerOrvantaQX_Ridemark::carNumber = 1;
  runtime.loadScene("GamePlay");
  runner.frame();

  // Past the briefing and a few seconds down the road, at fixed steps and undrawn, so it takes little time.
  fareway::LevelPlayer player(runtime);
  auto* module = runtime.module<fw::RenderModule>();
  module->setDrawing(false);
  double driving = 0.0;
  for (double t = 0.0; t < kMostWarmUp && driving < kDriveBeforeTiming; t += kStep) {
    player.update();
    runtime.frame(kStep);
    if (player.phase() == fareway::LevelPlayer::Phase::ToPickup) driving += kStep;
  }
  module->setDrawing(true);
  if (driving < kDriveBeforeTiming) {
    state.SkipWithError("the autopilot did not get the bus driving");
    return;
  }

  std::vector<double> frames;
  double simulate = 0.0;
  double draw = 0.0;
  double present = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    player.update();
    runner.frame();
    frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    simulate += runner.lastTiming().simulate;
    draw += runner.lastTiming().draw;
    present += runner.lastTiming().present;
  }
  // A look at what was timed: FAREWAY_BENCH_PICTURE=file.png.
  if (const char* file = std::getenv("FAREWAY_BENCH_PICTURE")) {
    auto* target = runtime.module<fw::RenderModule>();
    runner.renderer().drawFrame(runtime, target->width(), target->height());
    fw::writePng(file, target->width(), target->height(), runner.renderer().readPixels(target->width(), target->height()));
  }
  const double total = simulate + draw + present;
  state.counters["median_ms"] = percentile(frames, 0.5);
  state.counters["p99_ms"] = percentile(frames, 0.99);
  state.counters["simulate_share"] = total > 0.0 ? simulate / total : 0.0;
  state.counters["draw_share"] = total > 0.0 ? draw / total : 0.0;
  state.counters["present_share"] = total > 0.0 ? present / total : 0.0;
  state.counters["meshes"] = runner.renderer().lastFrame().scene.meshesDrawn;
  state.counters["triangles"] = static_cast<double>(runner.renderer().lastFrame().scene.triangles);
  state.counters["particles"] = runner.renderer().lastFrame().scene.particles;
  state.counters["uploads"] = static_cast<double>(runner.renderer().lastFrame().textureUploads +
                                                  runner.renderer().lastFrame().meshUploads);
}
BENCHMARK(GameplayMidDrive)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game program beside this bench program's folder.
fs::path gameProgram() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "fareway"; }

void StartToFirstMenuFrame(benchmark::State& state) {
  const std::string displayVariable = "DISPLAY=" + display().name();
  const fs::path program = gameProgram();
  if (!fs::exists(program)) {
    state.SkipWithError("build the fareway program first");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const fs::path data = fs::temp_directory_path() / ("fareway-bench-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::vector<std::string> env{displayVariable, "SDL_AUDIODRIVER=dummy", "HOME=" + data.string()};
    std::vector<std::string> args{program.string(), "--data-dir", data.string()};
    auto pointers = [](std::vector<std::string>& v) {
      std::vector<char*> p;
      for (auto& s : v) p.push_back(s.data());
      p.push_back(nullptr);
      return p;
    };
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      state.SkipWithError("cannot start the game");
      return;
    }
    // The game logs each scene's first frame on screen.
    std::string seen;
    bool found = false;
    pollfd p{fds[0], POLLIN, 0};
    while (!found && poll(&p, 1, 10000) > 0) {
      char buffer[4096];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      seen.append(buffer, static_cast<std::size_t>(n));
      found = seen.find("scene MainMenu: first frame on screen") != std::string::npos;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    close(fds[0]);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(data);
    if (!found) {
      state.SkipWithError("the menu's first frame never came");
      return;
    }
    times.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["max_ms"] = percentile(times, 1.0);
}
BENCHMARK(StartToFirstMenuFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
