// The gameplay scene's costs: a frame mid-drive on outdoor level 5 (scripts,
// physics and the autopilot), building the scene, the peak memory of a
// whole headless playthrough, and the headless demo as a whole process.
// Targets: 33 us a frame (500 times real time at 60 frames a second), 100 ms
// a build, 80 MB peak, the whole process 1,000 times real time.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "automation/autopilot.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game_process.hpp"
#include "temp_folder.hpp"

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

// Seconds of game time the headless demo plays, from its last line ("ran N
// frames, S s of game time; ..."); nothing when it did not say.
std::optional<double> demoGameSeconds(const std::string& program) {
  fw::test::TempFolder folder("fareway-bench");
  const std::string command =
      "'" + program + "' --headless --data-dir '" + folder.path().string() + "' 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return std::nullopt;
  std::optional<double> seconds;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    long frames = 0;
    double s = 0.0;
    if (std::sscanf(line, "ran %ld frames, %lf s of game time", &frames, &s) == 2) seconds = s;
  }
  pclose(out);
  return seconds;
}

// `fareway --headless` as a player's shell starts it: the autopilot plays
// outdoor level 1 to its end, start-up and shut-down included, in a fresh
// data folder each time; wall time from the start of the program to its exit.
void BM_HeadlessDemoWholeProcess(benchmark::State& state) {
  const std::string program = fw::bench::gameProgram().string();
  const std::optional<double> played = demoGameSeconds(program);
  if (!played) {
    state.SkipWithError("the headless demo did not say how long it played");
    return;
  }
  double took = 0.0;
  for (auto _ : state) {
    fw::test::TempFolder folder("fareway-bench");
    const std::optional<double> ms =
        fw::bench::timeGame({program, "--headless", "--data-dir", folder.path().string()}, {}, "");
    if (!ms) {
      state.SkipWithError("the headless demo did not run to a clean exit");
      return;
    }
    state.SetIterationTime(*ms / 1000.0);
    took += *ms / 1000.0;
  }
  state.counters["game_seconds"] = *played;
  state.counters["realtime_factor"] = *played * static_cast<double>(state.iterations()) / took;
}
BENCHMARK(BM_HeadlessDemoWholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
