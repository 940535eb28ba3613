// The gameplay scene's costs: a frame mid-drive on outdoor level 5 (scripts,
// physics and the autopilot), building the scene, and the peak memory of a
// whole headless playthrough. Targets: 33 us a frame (500 times real time at
// 60 frames a second), 100 ms a build, 80 MB peak.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "automation/autopilot.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace {

using Selection = fareway::MainMenuControllerOrvantaQX_Ridemark;
constexpr double kFrame = 1.0 / 60.0;

std::unique_ptr<fw::Runtime> gameAt(int mode, int level) {
  auto runtime = std::make_unique<fw::Runtime>();
  fareway::installGame(*runtime);
  Selection::mode = mode;
  Selection::levelNo = level;
  Selection::carNumber = 1;
  runtime->loadScene("GamePlay");
  runtime->frame(kFrame);
  return runtime;
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// One frame while the autopilot drives level 5 toward its pick-up stop.
void BM_GameplayFrameMidDrive(benchmark::State& state) {
  auto runtime = gameAt(1, 5);
  fareway::LevelPlayer player(*runtime);
  // Into the drive: the briefing is over and the bus has been on its way for ten seconds.
  int frames = 0;
  while (player.phase() != fareway::LevelPlayer::Phase::ToPickup && frames < 60 * 30) {
    player.update();
    runtime->frame(kFrame);
    ++frames;
  }
  for (int i = 0; i < 600; ++i) {
    player.update();
    runtime->frame(kFrame);
  }
  for (auto _ : state) {
    player.update();
    runtime->frame(kFrame);
  }
  if (player.phase() != fareway::LevelPlayer::Phase::ToPickup && player.phase() != fareway::LevelPlayer::Phase::AtPickup) {
    state.SkipWithError("the bus was not driving while measured");
  }
  state.counters["realtime_factor"] =
      benchmark::Counter(kFrame * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameplayFrameMidDrive)->Iterations(2400)->Unit(benchmark::kMicrosecond);

// Building the gameplay scene again (a restart): every build step, the old
// scene's teardown and the first frame of the new one.
void BM_BuildGameplayScene(benchmark::State& state) {
  auto runtime = gameAt(1, 5);
  for (auto _ : state) {
    runtime->loadScene("GamePlay");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_BuildGameplayScene)->Unit(benchmark::kMillisecond);

// The first build of a run also paints the textures and makes the meshes.
void BM_FirstGameplayBuild(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<fw::Runtime>();
    fareway::installGame(*runtime);
    Selection::mode = 1;
    Selection::levelNo = 1;
    state.ResumeTiming();
    runtime->loadScene("GamePlay");
    runtime->frame(kFrame);
  }
}
BENCHMARK(BM_FirstGameplayBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole level played headless, with the process's peak resident memory.
void BM_HeadlessPlaythrough(benchmark::State& state) {
  for (auto _ : state) {
    auto runtime = gameAt(1, 5);
    fareway::LevelPlayer player(*runtime);
    while (!player.update()) runtime->frame(kFrame);
    if (player.phase() != fareway::LevelPlayer::Phase::Complete) state.SkipWithError(player.failure().c_str());
  }
  state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_HeadlessPlaythrough)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
