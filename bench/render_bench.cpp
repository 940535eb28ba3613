// The windowed game's frame time and start-up time, under Xvfb with Mesa's
// software renderer (the bench starts its own X server). llvmpipe draws with
// LP_NUM_THREADS renderer threads: 4 unless the environment says otherwise.
//
// GameplayMidDrive/W/H/RESOLUTION: level 1 of the outdoor levels at W x H
// pixels, driven by the autopilot past the briefing and on toward the pick-up
// stop; every frame is the real thing (events, the game's frame, drawing, the
// swap), unpaced, each advancing the game by 1/60 s, so that every run draws
// the same frames. RESOLUTION is the setting: 100, 75, 50 percent, or 0 for
// Auto. MenuFrame/W/H: the main menu as a new player first sees it;
// MenuGarageBrowsing/W/H: the garage, its camera easing from bus to bus.
// Counters: median and 99th-percentile frame milliseconds; cpu_ms, the
// processor time of the whole process a frame (the renderer's threads
// included); main_cpu_ms, that of the game's thread alone (its frame, the
// draw calls and the vertex work, which llvmpipe does there); scale, the
// share of the window's pixels across the scene was drawn at (Auto's pick);
// kept, the share of frames that showed the picture of the scene kept from
// before, the scene having stood still.
//
// StartToFirstMenuFrame: from starting the program to the log line that the
// first frame of the menu scene is on screen.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "automation/autopilot.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game_process.hpp"
#include "platform/virtual_display.hpp"
#include "render/png_file.hpp"
#include "render/render_module.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 1.0 / 60.0;          // seconds of the warm-up's fixed frames
constexpr double kDriveBeforeTiming = 6.0;    // seconds of driving before frames are timed
constexpr double kMostWarmUp = 60.0;          // seconds of game time the warm-up may take
constexpr int kSettleFrames = 120;            // drawn frames before the timed ones

fw::VirtualDisplay& display() {
  static fw::VirtualDisplay d;
  d.makeDefault();
  // Read by Mesa when the first window's GL starts.
  setenv("LP_NUM_THREADS", "4", 0);
  return d;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::clamp(p * static_cast<double>(v.size() - 1), 0.0,
                                                      static_cast<double>(v.size() - 1)));
  return v[i];
}

double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The window's frames, timed: wall clock, the whole process's processor time
// and the game's thread's, and the scale each was drawn at.
class FrameTimes {
 public:
  void start() {
    wall_ = Clock::now();
    process_ = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    thread_ = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
  }
  void stop(fareway::WindowedRunner& runner) {
    frames_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - wall_).count());
    process_ = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process_;
    thread_ = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread_;
    processTotal_ += process_;
    threadTotal_ += thread_;
    scaleTotal_ += runner.renderer().lastFrame().sceneScale;
    if (runner.renderer().lastFrame().sceneKept) ++kept_;
  }
  void report(benchmark::State& state, fareway::WindowedRunner& runner) const {
    const auto n = static_cast<double>(std::max<std::size_t>(frames_.size(), 1));
    state.counters["median_ms"] = percentile(frames_, 0.5);
    state.counters["p99_ms"] = percentile(frames_, 0.99);
    state.counters["cpu_ms"] = processTotal_ * 1000.0 / n;
    state.counters["main_cpu_ms"] = threadTotal_ * 1000.0 / n;
    state.counters["scale"] = scaleTotal_ / n;
    state.counters["kept"] = static_cast<double>(kept_) / n;
    const fw::FrameStats& last = runner.renderer().lastFrame();
    state.counters["meshes"] = last.scene.meshesDrawn;
    state.counters["draw_calls"] = last.scene.drawCalls;
    state.counters["triangles"] = static_cast<double>(last.scene.triangles);
    state.counters["particles"] = last.scene.particles;
    state.counters["ui_draws"] = static_cast<double>(last.uiDrawCalls);
  }

 private:
  std::vector<double> frames_;
  Clock::time_point wall_;
  double process_ = 0.0;
  double thread_ = 0.0;
  double processTotal_ = 0.0;
  double threadTotal_ = 0.0;
  double scaleTotal_ = 0.0;
  int kept_ = 0;
};

// A look at what was timed: FAREWAY_BENCH_PICTURE=file.png.
void writePicture(fw::Runtime& runtime, fareway::WindowedRunner& runner) {
  const char* file = std::getenv("FAREWAY_BENCH_PICTURE");
  if (file == nullptr) return;
  auto* target = runtime.module<fw::RenderModule>();
  runner.renderer().drawFrame(runtime, target->width(), target->height());
  fw::writePng(file, target->width(), target->height(), runner.renderer().readPixels(target->width(), target->height()));
}

fareway::WindowedOptions windowOf(const benchmark::State& state) {
  fareway::WindowedOptions options;
  options.window.width = static_cast<int>(state.range(0));
  options.window.height = static_cast<int>(state.range(1));
  return options;
}

void GameplayMidDrive(benchmark::State& state) {
  display();
  fw::Runtime runtime;
  runtime.log().setEcho(false);
  runtime.random().seed(1);
  fareway::installGame(runtime);
  if (runtime.buildIndexOf("GamePlay") < 0) {
    state.SkipWithError("the build list has no GamePlay scene");
    return;
  }
  std::ostringstream err;
  fareway::WindowedRunner runner(runtime, windowOf(state), nullptr, err);
  runner.setPacing(false);
  runner.setFixedStep(kStep);
  runtime.module<fw::RenderWorld>()->setResolution(static_cast<int>(state.range(2)));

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
  // Auto settles on its share before the timing starts.
  for (int i = 0; i < kSettleFrames; ++i) {
    player.update();
    runner.frame();
  }

  FrameTimes times;
  for (auto _ : state) {
    times.start();
    player.update();
    runner.frame();
    times.stop(runner);
  }
  writePicture(runtime, runner);
  times.report(state, runner);
}
BENCHMARK(GameplayMidDrive)
    ->ArgNames({"w", "h", "resolution"})
    ->Args({1280, 720, 100})
    ->Args({1280, 720, 75})
    ->Args({1280, 720, 50})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 100})
    ->Args({1920, 1080, 75})
    ->Args({1920, 1080, 0})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The main menu in a window of the benchmark's size, unpaced at fixed
// steps, its first frames drawn.
struct MenuInAWindow {
  explicit MenuInAWindow(const benchmark::State& state) {
    display();
    runtime.log().setEcho(false);
    fareway::installGame(runtime);
    runner = std::make_unique<fareway::WindowedRunner>(runtime, windowOf(state), nullptr, err);
    runner->setPacing(false);
    runner->setFixedStep(kStep);
    runtime.loadScene("MainMenu");
    settle();
  }
  void settle() {
    for (int i = 0; i < kSettleFrames; ++i) runner->frame();
  }
  fw::Runtime runtime;
  std::ostringstream err;
  std::unique_ptr<fareway::WindowedRunner> runner;
};

// The main menu with the four buses on show, as the first start shows it
// (the consent dialog is answered, so the buttons are what is drawn).
void MenuFrame(benchmark::State& state) {
  MenuInAWindow menu(state);
  FrameTimes times;
  for (auto _ : state) {
    times.start();
    menu.runner->frame();
    times.stop(*menu.runner);
  }
  writePicture(menu.runtime, *menu.runner);
  times.report(state, *menu.runner);
}
BENCHMARK(MenuFrame)->ArgNames({"w", "h"})->Args({1280, 720})->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The garage as a player browses it: the next bus, then back, every
// kBrowseFrames (3 s), so that the camera eases from bus to bus and stands
// still between (how the moving menu draws, where MenuFrame's picture stands still).
void MenuGarageBrowsing(benchmark::State& state) {
  constexpr int kBrowseFrames = 180;
  MenuInAWindow menu(state);
  auto& controller = *fareway::MainMenuControllerOrvantaQX_Ridemark::Instance.get();
  controller.MainMenuSelection("play");
  menu.settle();
  FrameTimes times;
  int frame = 0;
  for (auto _ : state) {
    if (frame % kBrowseFrames == 0) {
      if ((frame / kBrowseFrames) % 2 == 0) {
        controller.CarNumberIncrease();
      } else {
        controller.CarNumberDecrease();
      }
    }
    ++frame;
    times.start();
    menu.runner->frame();
    times.stop(*menu.runner);
  }
  times.report(state, *menu.runner);
}
BENCHMARK(MenuGarageBrowsing)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void StartToFirstMenuFrame(benchmark::State& state) {
  const std::string displayVariable = "DISPLAY=" + display().name();
  const fs::path program = fw::bench::gameProgram();
  if (!fs::exists(program)) {
    state.SkipWithError("build the fareway program first");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const fs::path data = fs::temp_directory_path() / ("fareway-bench-" + std::to_string(getpid()));
    fs::remove_all(data);
    const std::optional<double> ms = fw::bench::timeGame(
        {program.string(), "--data-dir", data.string()},
        {displayVariable, "SDL_AUDIODRIVER=dummy", "HOME=" + data.string(), "LP_NUM_THREADS=" + std::string(getenv("LP_NUM_THREADS"))},
        "scene MainMenu: first frame on screen");
    fs::remove_all(data);
    if (!ms) {
      state.SkipWithError("the menu's first frame never came");
      return;
    }
    times.push_back(*ms);
    state.SetIterationTime(*ms / 1000.0);
  }
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["max_ms"] = percentile(times, 1.0);
}
BENCHMARK(StartToFirstMenuFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
