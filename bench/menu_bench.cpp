// Scene flow timings, headless: process start to the main menu's first frame
// (target under 100 ms) and a level command to the gameplay scene's first
// frame, the loading screen's frames included (target under 150 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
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
