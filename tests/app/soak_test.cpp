// A long session, headless: endless driving for a stretch of game time and
// level cycles through the menu. Nothing may crash; memory may grow only by
// what the passed chunks of the road hold (they stay in the scene, switched
// off); a frame may not cost more at the end than at the start. The short
// form runs in ./test; FAREWAY_SOAK_MINUTES (game minutes of driving) and
// FAREWAY_SOAK_CYCLES set the long run (README: 120 and 100).
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/data_folder.hpp"
#include "automation/endless_autopilot.hpp"
#include "automation/scenario_runner.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/preference_store.hpp"

namespace fareway::test {
namespace {

// AddressSanitizer holds freed memory back for a while, so resident memory
// says nothing about leaks there (its own leak check does).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryTells = false;
#else
constexpr bool kMemoryTells = true;
#endif

double setting(const char* name, double fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atof(text) > 0 ? std::atof(text) : fallback;
}

// Resident memory of this process, in bytes.
double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// CPU seconds this thread has used: unlike the wall clock, other processes barely move it.
double cpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Least-squares slope of y over x.
double slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0.0 : (n * sxy - sx * sy) / d;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

class Soak : public ::testing::Test {
 protected:
  Soak() {
    runtime.setPreferenceStore(fw::PreferenceStore::open(folder.path(), nullptr));
    GameOptions options;
    options.dataFolder = folder.path();
    installGame(runtime, options);
  }
  // Runs scenario lines; a failed check or a crash fails the test.
  void play(const std::string& lines) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runner.runText(lines, "soak.scn", out, err), 0) << out.str() << err.str();
  }
  // CPU seconds a frame costs, over the next `frames` frames.
  double frameCost(int frames) {
    const double before = cpuSeconds();
    play("frames " + std::to_string(frames) + "\n");
    return (cpuSeconds() - before) / frames;
  }
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  const DataFolder folder = DataFolder::temporary();
  fw::Runtime runtime;
  scenario::ScenarioRunner runner{runtime};
};

TEST_F(Soak, EndlessDrivingGrowsOnlyByThePassedChunksAndKeepsItsFrameCost) {
  const double minutes = setting("FAREWAY_SOAK_MINUTES", 3);
  // Bytes a passed chunk may keep: its objects, switched off but still in the scene.
  constexpr double kChunkShare = 256.0 * 1024.0;
  play("select mode=3 levelNo=1 carNumber=1\nload GamePlay\n");
  EndlessPlayer player(runtime, std::numeric_limits<int>::max());
  std::vector<double> chunks;
  std::vector<double> memory;
  std::vector<double> gameSeconds;
  std::vector<double> costs;  // CPU seconds a frame, in each stretch of kStretch frames
  constexpr int kStretch = 600;
  constexpr int kWarmUpStretches = 3;
  const double start = runtime.time().time();
  for (int stretch = 0; runtime.time().time() - start < minutes * 60.0; ++stretch) {
    const double cpu = cpuSeconds();
    for (int i = 0; i < kStretch; ++i) {
      player.update();
      runtime.frame(kFrameSeconds);
    }
    ASSERT_NE(player.phase(), EndlessPlayer::Phase::Failed) << player.failure();
    if (stretch < kWarmUpStretches) continue;
    costs.push_back((cpuSeconds() - cpu) / kStretch);
    chunks.push_back(player.passed());
    memory.push_back(residentBytes());
    gameSeconds.push_back(runtime.time().time() - start);
  }
  ASSERT_GE(costs.size(), 6u);
  // The first and the last tenth of the drive (three stretches at least).
  const auto tenth = static_cast<std::ptrdiff_t>(std::max<std::size_t>(3, costs.size() / 10));
  const double startCost = median({costs.begin(), costs.begin() + tenth});
  const double endCost = median({costs.end() - tenth, costs.end()});
  const double bytesPerChunk = slope(chunks, memory);
  const double bytesPerMinute = slope(gameSeconds, memory) * 60.0;
  std::printf(
      "soak: %.0f game minutes, %d chunks passed, memory slope %.0f bytes a chunk (%.0f a game minute), "
      "frame cost %.1f us at the start, %.1f us at the end, ratio %.3f\n",
      (runtime.time().time() - start) / 60.0, player.passed(), bytesPerChunk, bytesPerMinute, startCost * 1e6,
      endCost * 1e6, endCost / startCost);
  if (kMemoryTells) {
    EXPECT_LE(bytesPerChunk, kChunkShare);
  }
  // A frame costs some microseconds: only a long drive averages out a busy
  // machine, so the short run in ./test prints the ratio and the long run holds it.
  if (minutes >= 60) {
    EXPECT_LE(endCost / startCost, 1.1);
  }
}

TEST_F(Soak, LevelCyclesThroughTheMenuGiveTheirMemoryBack) {
  const int cycles = static_cast<int>(setting("FAREWAY_SOAK_CYCLES", 6));
  // A level's scene reload may keep this much a cycle, in bytes (allocator noise).
  constexpr double kCycleShare = 64.0 * 1024.0;
  std::vector<double> index;
  std::vector<double> memory;
  std::vector<double> costs;
  play("launch\nuntil scene MainMenu within 30\nadvance 6\nclose-ad\n");
  for (int cycle = 0; cycle < cycles && !HasFailure(); ++cycle) {
    play(
        "select mode=1 levelNo=1 carNumber=1\nload GamePlay\nplay-level within 300\nadvance "
        "7\nclose-ad\nframes 2\n"
        "load MainMenu\nadvance 1\n");
    costs.push_back(frameCost(120));
    // The first cycles warm the caches up.
    if (cycle < 2) continue;
    index.push_back(cycle);
    memory.push_back(residentBytes());
  }
  const double bytesPerCycle = slope(index, memory);
  std::printf(
      "soak: %d level cycles, %d coins, memory slope %.0f bytes a cycle, menu frame cost ratio %.3f\n",
      cycles, runtime.prefs().getInt("coins", 0), bytesPerCycle, costs.back() / costs[2]);
  EXPECT_EQ(runtime.prefs().getInt("coins", 0), 1500 * cycles);
  if (kMemoryTells) {
    EXPECT_LE(bytesPerCycle, kCycleShare);
  }
}

}  // namespace
}  // namespace fareway::test
