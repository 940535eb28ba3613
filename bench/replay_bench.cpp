// What recording every run costs and what playing one back gives: the
// recorder's work a frame (its events encoded and the frame closed, with the
// checkpoint's hashes once a second), a replay's bytes a minute of driving
// (the autopilot's whole demo and a keyboard drive of outdoor level 1), and
// how many times faster than real time a headless playback runs. Targets:
// under 1 us a frame recorded, a few KB a minute, 1,000 times real time.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "app/headless_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "replay/game_version.hpp"
#include "replay/recording.hpp"
#include "replay/replay_player.hpp"
#include "replay/run_checksum.hpp"
#include "replay/start_state.hpp"
#include "temp_folder.hpp"

namespace {

using namespace fareway::replay;
constexpr double kFrame = 1.0 / 60.0;

// The headless demo (the autopilot plays outdoor level 1 to its end), recorded.
const std::vector<std::uint8_t>& demoFile() {
  static const std::vector<std::uint8_t> file = [] {
    fw::test::TempFolder folder("fareway-bench");
    fw::Runtime runtime;
    runtime.random().seed(7);
    StartState start = captureStart(runtime, folder.path(), 7, false);
    fareway::GameOptions options;
    options.dataFolder = folder.path();
    fareway::installGame(runtime, options);
    start.firstScene = fareway::HeadlessRunner::prepare(runtime);
    start.selection = currentSelection();
    Recording recording(runtime, start, kFrame, std::nullopt);
    runtime.loadScene(start.firstScene);
    std::ostringstream out;
    fareway::HeadlessRunner runner(std::nullopt, kFrame, out);
    runner.setRecording(&recording);
    runner.run(runtime);
    return recording.recorder().file();
  }();
  return file;
}

// The window drive kept as a test (menus by mouse, the drive by the arrow
// keys), when the tree has it.
std::vector<std::uint8_t> keyboardDriveFile() {
  std::ifstream in(std::filesystem::path(FAREWAY_BENCH_DIR) / ".." / "tests" / "replays" /
                       "outdoor_level_1_first_drive.fwreplay",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Frame> framesOf(const std::vector<std::uint8_t>& file) {
  ReplayReader reader(file, "demo.fwreplay", gameVersion());
  std::vector<Frame> frames;
  Frame f;
  while (reader.next(f)) frames.push_back(f);
  return frames;
}

// The recorder's share of a frame: the demo's frames, events and
// checkpoints as recorded, encoded again one frame an iteration.
void BM_RecordFrame(benchmark::State& state) {
  const std::vector<Frame> frames = framesOf(demoFile());
  ReplayReader reader(demoFile(), "demo.fwreplay", gameVersion());
  auto recorder = std::make_unique<Recorder>(reader.header());
  std::size_t i = 0;
  for (auto _ : state) {
    const Frame& f = frames[i];
    for (const Event& e : f.events) recorder->event(e);
    recorder->endFrame(f.ticks, f.checkpoint);
    if (++i == frames.size()) {
      // A fresh recording for the next pass, out of the measured time.
      state.PauseTiming();
      i = 0;
      recorder = std::make_unique<Recorder>(reader.header());
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kNanosecond);

// The checkpoint's hashes of the bus's pose and the store, mid-drive; the
// recording takes them once a second, a sixtieth of this a frame.
void BM_CheckpointHashes(benchmark::State& state) {
  fw::test::TempFolder folder("fareway-bench");
  fw::Runtime runtime;
  fareway::GameOptions options;
  options.dataFolder = folder.path();
  fareway::installGame(runtime, options);
  fareway::HeadlessRunner::prepare(runtime);
  runtime.loadScene("GamePlay");
  for (int i = 0; i < 120; ++i) runtime.frame(kFrame);
  for (auto _ : state) {
    benchmark::DoNotOptimize(poseHash());
    benchmark::DoNotOptimize(storeHash(runtime));
  }
}
BENCHMARK(BM_CheckpointHashes)->Unit(benchmark::kNanosecond);

void reportSize(benchmark::State& state, const std::vector<std::uint8_t>& file) {
  if (file.empty()) {
    state.SkipWithError("no recording");
    return;
  }
  double seconds = 0.0;
  for (auto _ : state) {
    ReplayReader reader(file, "size.fwreplay", gameVersion());
    seconds = reader.seconds();
  }
  state.counters["bytes"] = static_cast<double>(file.size());
  state.counters["seconds"] = seconds;
  state.counters["KB_per_minute"] = static_cast<double>(file.size()) / 1024.0 / (seconds / 60.0);
}

// A replay's size a minute: the autopilot's drive (it moves the axes every
// frame) and a player's keyboard drive. Each iteration reads the file whole.
void BM_ReplaySizeOfTheDemo(benchmark::State& state) { reportSize(state, demoFile()); }
BENCHMARK(BM_ReplaySizeOfTheDemo)->Unit(benchmark::kMillisecond);

void BM_ReplaySizeOfAKeyboardDrive(benchmark::State& state) { reportSize(state, keyboardDriveFile()); }
BENCHMARK(BM_ReplaySizeOfAKeyboardDrive)->Unit(benchmark::kMillisecond);

// The demo played back headless to its end, as --replay --headless plays it:
// a fresh game from the recorded start each iteration.
void BM_HeadlessPlayback(benchmark::State& state) {
  double recorded = 0.0;
  for (auto _ : state) {
    fw::test::TempFolder folder("fareway-bench");
    ReplayReader reader(demoFile(), "demo.fwreplay", gameVersion());
    recorded = reader.seconds();
    fw::Runtime runtime;
    restoreStart(reader.header().start, runtime, folder.path());
    fareway::GameOptions options;
    options.dataFolder = folder.path();
    fareway::installGame(runtime, options);
    ReplayPlayer player(runtime, std::move(reader));
    while (player.step()) {
    }
    if (player.difference()) state.SkipWithError("the playback went otherwise than the recording");
  }
  state.counters["recorded_seconds"] = recorded;
  state.counters["realtime_factor"] =
      benchmark::Counter(recorded * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessPlayback)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
