// The endless road over a long drive, headless: the autopilot drives the bus
// through 1,000 chunks of the gameplay scene in endless mode.
//
// - BM_EndlessThousandChunks, on the game's own pool: memory for each passed
//   chunk under 64 KB (passed chunks stay in the scene, switched off), and
//   the whole run at 500x real time or faster.
// - BM_EndlessFrameCostAfterThousandChunks, on a pool of one plain straight,
//   so that the chunks around the bus hold the same at both marks: the frame
//   cost after 1,000 chunks within 1.1x of the cost after 10 (a passed chunk
//   leaves the physics world when it switches off). The drive is forked at
//   the early mark: one process stays there, the other drives on to 1,000
//   chunks, and then the two take turns frame by frame, so that the machine's
//   speed swings fall on both sides of the ratio alike.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/endless_autopilot.hpp"
#include "content/game_setup.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/endless/level_layout_generator.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using Menu = fareway::MainMenuControllerOrvantaQX_Ridemark;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kChunks = 1000;
constexpr int kEarly = 10;
// Chunks driven while frames are timed at each mark.
constexpr int kSampleChunks = 30;
constexpr double kGameSecondsLimit = 60.0 * 60.0 * 3.0;  // a drive slower than this is stuck

double heapBytes() { return static_cast<double>(mallinfo2().uordblks); }

// Seconds of processor time this thread has used: other work on the machine does not count.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game in endless mode with the autopilot at the wheel.
class Drive {
 public:
  // plainOnly: the generator lays nothing but the plain layout of the straight north kind.
  explicit Drive(bool plainOnly) {
    fareway::installGame(runtime_);
    runtime_.random().seed(7);
    if (plainOnly) {
      runtime_.beforeAwake().subscribe([this](fw::Behaviour& b) {
        if (auto* generator = dynamic_cast<fareway::LevelLayoutGenerator*>(&b)) narrow(*generator);
      });
    }
    Menu::mode = 3;
    Menu::levelNo = 1;
    Menu::carNumber = 1;
    runtime_.loadScene("GamePlay");
    runtime_.frame(kFrame);
    if (runtime_.activeScene() == nullptr || runtime_.activeScene()->name() != "GamePlay") {
      throw std::runtime_error("the gameplay scene did not load");
    }
  }

  fw::Runtime& runtime() { return runtime_; }
  int passed() const { return player_.passed(); }

  // Drives on until that many chunks are passed; the median processor time of a frame on the way.
  double driveTo(int chunks) {
    std::vector<double> costs;
    while (player_.passed() < chunks) costs.push_back(step());
    return median(costs);
  }
  // One frame of the drive; its processor time.
  double step() {
    if (player_.update()) throw std::runtime_error("the drive ended: " + player_.failure());
    const double t0 = threadSeconds();
    runtime_.frame(kFrame);
    const double cost = threadSeconds() - t0;
    if (runtime_.time().time() > kGameSecondsLimit) throw std::runtime_error("the drive is stuck");
    return cost;
  }
  static double median(std::vector<double> costs) {
    if (costs.empty()) return 0.0;
    std::nth_element(costs.begin(), costs.begin() + static_cast<long>(costs.size() / 2), costs.end());
    return costs[costs.size() / 2];
  }

 private:
  void narrow(fareway::LevelLayoutGenerator& generator) {
    for (const auto& kind : generator.levelChunkData) {
      if (kind && kind->entryDirection == fareway::Direction::South &&
          kind->exitDirection == fareway::Direction::North && kind->chunkSize == fw::Vec2(40.0f, 80.0f)) {
        plain_ = std::make_unique<fareway::LevelChunkData>("BenchPlainNorth");
        plain_->chunkSize = kind->chunkSize;
        plain_->entryDirection = kind->entryDirection;
        plain_->exitDirection = kind->exitDirection;
        plain_->levelChunks = {kind->levelChunks.front()};  // the data lists "plain" first
        break;
      }
    }
    if (!plain_) throw std::runtime_error("the game's pool has no straight north kind");
    generator.levelChunkData = {plain_.get()};
  }

  fw::Runtime runtime_;
  fareway::EndlessPlayer player_{runtime_,
                                 10 * kChunks};  // never done: each benchmark stops when it has seen enough
  std::unique_ptr<fareway::LevelChunkData> plain_;
};

void BM_EndlessThousandChunks(benchmark::State& state) {
  for (auto _ : state) {
    Drive drive(false);
    const auto start = Clock::now();
    const double gameStart = drive.runtime().time().time();
    drive.driveTo(kEarly);
    const double heapEarly = heapBytes();
    const int passedEarly = drive.passed();
    drive.driveTo(kChunks);
    const double heapLate = heapBytes();
    const int passedLate = drive.passed();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double game = drive.runtime().time().time() - gameStart;
    state.counters["bytes_per_chunk"] = (heapLate - heapEarly) / (passedLate - passedEarly);
    state.counters["times_real_time"] = game / wall;
    state.counters["game_seconds"] = game;
    state.counters["physics_objects"] = drive.runtime().module<fw::PhysicsWorld>()->objectCount();
  }
}
BENCHMARK(BM_EndlessThousandChunks)->Unit(benchmark::kSecond)->Iterations(1);

// Frames of the two drives in turn: each side runs one frame when the other
// hands it the turn through its pipe, for as many frames as the early side
// takes to pass kSampleChunks more chunks. Returns this side's median frame.
double takeTurns(Drive& drive, int readFd, int writeFd, bool first) {
  std::vector<double> costs;
  char turn = 1;  // 1: go on; 0: the sampling is over
  for (;;) {
    if (!first || !costs.empty()) {
      if (read(readFd, &turn, 1) != 1 || turn == 0) break;
    }
    costs.push_back(drive.step());
    turn = !first || drive.passed() < 2 * kEarly + kSampleChunks ? 1 : 0;
    if (write(writeFd, &turn, 1) != 1 || turn == 0) break;
  }
  return Drive::median(costs);
}

void BM_EndlessFrameCostAfterThousandChunks(benchmark::State& state) {
  for (auto _ : state) {
    Drive drive(true);
    // From chunk 11 on, the chunks around the bus are all plain straights.
    drive.driveTo(2 * kEarly);
    int toLate[2];
    int toEarly[2];
    int result[2];
    if (pipe(toLate) != 0 || pipe(toEarly) != 0 || pipe(result) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    // A side that ends early shows as the end of its pipe, not as a signal.
    signal(SIGPIPE, SIG_IGN);
    const pid_t late = fork();
    if (late == 0) {
      // The late side: on to 1,000 chunks, then its turns; its median goes back to the early side.
      for (int fd : {toLate[1], toEarly[0], result[0]}) close(fd);
      double cost = -1.0;
      try {
        drive.driveTo(kChunks);
        cost = takeTurns(drive, toLate[0], toEarly[1], false);
      } catch (const std::exception&) {
      }
      (void)!write(result[1], &cost, sizeof cost);
      _exit(0);
    }
    for (int fd : {toLate[0], toEarly[1], result[1]}) close(fd);
    const double early = takeTurns(drive, toEarly[0], toLate[1], true);
    double lateCost = -1.0;
    if (read(result[0], &lateCost, sizeof lateCost) != sizeof lateCost) lateCost = -1.0;
    waitpid(late, nullptr, 0);
    for (int fd : {toLate[1], toEarly[0], result[0]}) close(fd);
    if (lateCost <= 0.0) {
      state.SkipWithError("the drive to 1,000 chunks did not get there");
      return;
    }
    state.counters["frame_us_after_10"] = early * 1e6;
    state.counters["frame_us_after_1000"] = lateCost * 1e6;
    state.counters["frame_ratio"] = lateCost / early;
  }
}
BENCHMARK(BM_EndlessFrameCostAfterThousandChunks)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
