#pragma once

#include <chrono>

namespace fw {

// The real clock of windowed runs: the seconds each frame took, and the
// pacing that holds a frame rate where the swap does not wait for the display.
class FrameClock {
 public:
  using Clock = std::chrono::steady_clock;
  // A frame never counts as longer than this, so a stall (a window drag, a
  // debugger) does not hand the game one huge step.
  static constexpr double kMaxFrameSeconds = 0.25;
  static constexpr double kFallbackRate = 60.0;  // frames per second when the display does not say

  FrameClock() : last_(Clock::now()), deadline_(last_) {}

  // Seconds since the previous tick (the first: since construction), capped.
  double tick();
  // Sleeps until the next frame is due at framesPerSecond (no wait for 0 or less).
  void pace(double framesPerSecond);

  // The rate to pace at (0: none): the game's target frame rate when it set
  // one, else the display's when the swap does not already wait for it, and
  // 60 Hz when the display does not say.
  static double pacingRate(int targetFrameRate, bool vsync, int displayHz);

 private:
  Clock::time_point last_;
  Clock::time_point deadline_;
};

}  // namespace fw
