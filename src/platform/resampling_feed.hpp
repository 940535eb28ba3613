#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw {

// One clip read at a speed that may change while it plays, into the sound
// device's frames: what a mixer channel sounds. fill() runs on the audio
// thread; setPitch() may be called from the main loop at any time.
//
// Reading is linear interpolation between the clip's samples: the game's
// clips are synthesised and band-limited well below the device's rate, so a
// finer filter would not be heard.
class ResamplingFeed {
 public:
  // samples: mono, -1..1, at clipRate; frames of channels signed 16-bit
  // samples at deviceRate are written. pitch 1 plays the clip as recorded.
  ResamplingFeed(std::shared_ptr<const std::vector<float>> samples, int clipRate, int deviceRate,
                 int channels, float pitch, bool loop);

  void setPitch(float pitch) { pitch_.store(pitch, std::memory_order_relaxed); }
  float pitch() const { return pitch_.load(std::memory_order_relaxed); }
  // A clip that does not loop has played to its end; the feed is silent from then on.
  bool ended() const { return ended_.load(std::memory_order_acquire); }

  // Fills bytes of interleaved device frames (a whole number of frames).
  void fill(std::int16_t* out, int bytes);

 private:
  std::shared_ptr<const std::vector<float>> samples_;
  double step_;   // clip samples per device frame at pitch 1
  int channels_;  // samples per device frame, each the same
  bool loop_;
  double position_ = 0.0;  // clip samples from the start; the audio thread's own
  std::atomic<float> pitch_;
  std::atomic<bool> ended_{false};
};

}  // namespace fw
