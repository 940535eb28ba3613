#pragma once

#include <cstdint>

namespace fw {

// The game clock. Scripts read time only from here; the runner advances it
// once per frame with the real or the fixed headless frame time.
class Time {
 public:
  double deltaTime() const { return deltaTime_; }            // scaled, seconds
  double unscaledDeltaTime() const { return unscaledDelta_; }  // seconds
  double time() const { return time_; }                      // scaled seconds since start
  double realtimeSinceStartup() const { return realtime_; }  // unscaled seconds since start
  double timeScale() const { return timeScale_; }
  void setTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
  std::uint64_t frameCount() const { return frameCount_; }
  int targetFrameRate() const { return targetFrameRate_; }  // frames per second, 0 = display rate
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static constexpr double fixedDeltaTime = 1.0 / 60.0;  // seconds per physics step

  void advance(double realSeconds) {
    unscaledDelta_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    realtime_ += realSeconds;
    time_ += deltaTime_;
    ++frameCount_;
  }

 private:
  double deltaTime_ = 0.0;
  double unscaledDelta_ = 0.0;
  double time_ = 0.0;
  double realtime_ = 0.0;
  double timeScale_ = 1.0;
  std::uint64_t frameCount_ = 0;
  int targetFrameRate_ = 0;
};

}  // namespace fw
