// Scene flow timings: process start to the main menu's first frame, in the
// process and as a whole process (the program started by the shell, run
// headless to the menu's first frame and out), and a level command to the
// gameplay scene's first frame, the loading screen's frames included:
// headless at fixed steps, and in a window at the game's 60 Hz pacing, the
// wait a player sees (to the first gameplay picture handed to the display).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window/windowed_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game_process.hpp"
#include "platform/virtual_display.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Menu = fareway::MainMenuControllerOrvantaQX_Ridemark;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 600;  // a flow that needs more frames than this is broken

using BenchFolder = fw::test::TempFolder;

// Runs frames until the named scene is active and has run its first frame.
int runUntilFirstFrameOf(fw::Runtime& runtime, const std::string& scene) {
  for (int frames = 1; frames <= kFrameLimit; ++frames) {
    runtime.frame(kFrame);
    if (runtime.activeScene() != nullptr && runtime.activeScene()->name() == scene) return frames;
  }
  throw std::runtime_error("the scene " + scene + " never came up");
}

// What the application does from its start: the runtime, the store in the
// data folder, the game installed, build index 0 launched, on to the menu.
void BM_StartToMainMenu(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto folder = std::make_unique<BenchFolder>();
    state.ResumeTiming();
    {
      fw::Runtime runtime;
      runtime.setPreferenceStore(fw::PreferenceStore::open(folder->path(), [](const std::string&) {}));
      fareway::installGame(runtime);
      runtime.loadScene(0);
      frames = runUntilFirstFrameOf(runtime, "MainMenu");
      benchmark::DoNotOptimize(Menu::Instance.get());
      state.PauseTiming();
    }
    folder.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_StartToMainMenu)->Unit(benchmark::kMillisecond);

// The same as a whole process: `fareway --headless --scenario` with a
// scenario that launches the game and runs to the menu's first frame, from
// the start of the program to its exit.
void BM_StartToMainMenuWholeProcess(benchmark::State& state) {
  const fs::path program = fw::bench::gameProgram();
  const fs::path scenario = fs::path(FAREWAY_BENCH_DIR) / "start_to_menu.scn";
  for (auto _ : state) {
    const std::optional<double> ms =
        fw::bench::timeGame({program.string(), "--headless", "--scenario", scenario.string()}, {}, "");
    if (!ms) {
      state.SkipWithError("the game did not run the scenario to its end");
      return;
    }
    state.SetIterationTime(*ms / 1000.0);
  }
}
BENCHMARK(BM_StartToMainMenuWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// From the press of a level button on the level selection to the gameplay
// scene's first frame, through the loading screen and its background load.
void BM_LevelCommandToGamePlay(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    fw::Runtime runtime;
    fareway::installGame(runtime);
    runtime.loadScene("MainMenu");
    runtime.frame(kFrame);
    Menu& menu = *Menu::Instance.get();
    menu.MainMenuSelection("play");
    menu.truckSelection("select");
    menu.Modeselection("Outdoor");
    runtime.frame(kFrame);

    const auto started = Clock::now();
    menu.LevelsSelection("Level1");
    frames = runUntilFirstFrameOf(runtime, "GamePlay");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelCommandToGamePlay)->UseManualTime()->Unit(benchmark::kMillisecond);

// The player's wait: the same in a 1280x720 window under Xvfb with Mesa's
// llvmpipe (4 renderer threads unless LP_NUM_THREADS says), paced at 60 Hz as
// the game runs, to the moment the first gameplay picture is handed to the display.
void BM_LevelCommandToGamePlayWindowedPaced(benchmark::State& state) {
  static fw::VirtualDisplay display;
  display.makeDefault();
  setenv("LP_NUM_THREADS", "4", 0);
  int frames = 0;
  for (auto _ : state) {
    fw::Runtime runtime;
    runtime.log().setEcho(false);
    fareway::installGame(runtime);
    std::ostringstream err;
    fareway::WindowedRunner runner(runtime, fareway::WindowedOptions{}, nullptr, err);
    runtime.loadScene("MainMenu");
    // The menu as a player reaches the level list, its pictures and shaders ready.
    for (int i = 0; i < 30; ++i) runner.frame();
    Menu& menu = *Menu::Instance.get();
    menu.MainMenuSelection("play");
    menu.truckSelection("select");
    menu.Modeselection("Outdoor");
    for (int i = 0; i < 30; ++i) runner.frame();

    const auto started = Clock::now();
    menu.LevelsSelection("Level1");
    frames = 0;
    while (runtime.activeScene() == nullptr || runtime.activeScene()->name() != "GamePlay") {
      runner.frame();
      if (++frames > kFrameLimit) {
        state.SkipWithError("the gameplay scene never came up");
        return;
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(runner.lastPresented() - started).count());
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_LevelCommandToGamePlayWindowedPaced)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One frame of the menu with the garage on show: the camera easing and the
// coin labels run every frame.
void BM_GarageFrame(benchmark::State& state) {
  fw::Runtime runtime;
  fareway::installGame(runtime);
  runtime.loadScene("MainMenu");
  runtime.frame(kFrame);
  Menu::Instance->MainMenuSelection("play");
  for (auto _ : state) runtime.frame(kFrame);
}
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
