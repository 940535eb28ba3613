#include "platform/frame_clock.hpp"

#include <algorithm>
#include <thread>

namespace fw {

double FrameClock::tick() {
  const Clock::time_point now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return std::clamp(seconds, 0.0, kMaxFrameSeconds);
}

void FrameClock::pace(double framesPerSecond) {
  const Clock::time_point now = Clock::now();
  if (!(framesPerSecond > 0.0)) {
    deadline_ = now;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
  deadline_ += period;
  // Far behind (a slow frame, a stall): start the beat again from now rather than rushing to catch up.
  if (deadline_ < now - period) deadline_ = now;
  if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

double FrameClock::pacingRate(int targetFrameRate, bool vsync, int displayHz) {
  if (targetFrameRate > 0) return targetFrameRate;
  // A display that gives no rate (a virtual one) does not hold the swap back either.
  if (vsync && displayHz > 0) return 0.0;
  return displayHz > 0 ? displayHz : kFallbackRate;
}

}  // namespace fw
