#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "app/backend.hpp"

namespace fareway {

namespace replay {
class Recording;
}

// Runs the game without a window or sound device, with a fixed frame time:
// the autopilot plays outdoor level 1 with bus 1 from the start to the end
// of the level (or for the given number of frames, or until the game asks to
// quit), then one line tells the frames and game time it took and the
// outcome: coins paid and the level unlocked.
class HeadlessRunner final : public Backend {
 public:
  // Game seconds the demo gives the level before it stops waiting.
  static constexpr double kMaxSeconds = 900.0;

  explicit HeadlessRunner(std::optional<std::int64_t> frames, double frameSeconds, std::ostream& out)
      : frames_(frames), frameSeconds_(frameSeconds), out_(out) {}

  // Sets the menu selection the demo plays (outdoor level 1, bus 1) and
  // returns the build index of the scene it starts in.
  static int prepare(const fw::Runtime& runtime);
  // The autopilot's presses and axes, and the frames, too.
  void setRecording(replay::Recording* recording) override { recording_ = recording; }

  // 0 when the level was completed (or the frames ran out first), 1 when it failed.
  int run(fw::Runtime& runtime) override;

 private:
  std::optional<std::int64_t> frames_;
  double frameSeconds_;  // seconds
  std::ostream& out_;
  replay::Recording* recording_ = nullptr;
};

}  // namespace fareway
