#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "replay/replay_events.hpp"
#include "sdk/common/delivery_pacing.hpp"
#include "sdk/common/wall_clock.hpp"

namespace fw {
class Runtime;
}

namespace fareway::replay {

class Recorder;

// The ad network's and the analytics service's side of the boundary: the
// device's date and time they read, and the frames their answers arrive in.
// While a run is recorded, each reading and each answer handed over is
// recorded; while one is replayed, the readings come from the recording and
// each answer arrives in the frame it arrived in then. Otherwise it stands
// aside: the clock is the system's, answers arrive once their latency passed.
class SdkBoundary final : public fw::sdk::DeliveryPacing {
 public:
  // The runtime's, added (and made the SDKs' clock) the first time it is asked for.
  static SdkBoundary& of(fw::Runtime& runtime);

  // Recording into recorder; null: standing aside again.
  void record(Recorder* recorder);
  // Replaying: the frame about to run takes these readings and answers (the
  // other events of the frame are left alone). Notes what the last frame
  // left unused.
  void play(const std::vector<Event>& frame);
  // Standing aside again.
  void stop();
  // What went otherwise than recorded since the last call (empty: nothing).
  std::string takeMismatch();

  fw::sdk::WallTime now();
  bool release(std::string_view queue, std::uint64_t ticket, bool due) override;
  void delivered(std::string_view queue, std::uint64_t ticket) override;

 private:
  enum class Mode { Aside, Recording, Playing };
  void note(std::string what);
  void checkFrameUsedUp();

  Mode mode_ = Mode::Aside;
  Recorder* recorder_ = nullptr;
  std::vector<ClockRead> readings_;  // of the frame being replayed
  std::size_t nextReading_ = 0;
  std::vector<Delivery> answers_;  // of the frame being replayed
  std::vector<bool> answered_;
  fw::sdk::WallTime last_{};  // the last reading handed out
  std::string mismatch_;
};

}  // namespace fareway::replay
