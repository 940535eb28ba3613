/*
 * Steps a fractional position through the clip and writes each interpolated value to all channels
 * of a frame. The constructor raises rates and channel counts below 1 to 1, and a missing or empty
 * clip makes a feed that has already ended.
 */
#include "platform/resampling_feed.hpp"

#include <algorithm>
#include <cmath>

namespace fw {

ResamplingFeed::ResamplingFeed(std::shared_ptr<const std::vector<float>> samples, int clipRate,
                               int deviceRate, int channels, float pitch, bool loop)
    : samples_(std::move(samples)),
      step_(static_cast<double>(std::max(clipRate, 1)) / static_cast<double>(std::max(deviceRate, 1))),
      channels_(std::max(channels, 1)),
      loop_(loop),
      pitch_(pitch) {
  if (!samples_ || samples_->empty()) ended_.store(true, std::memory_order_release);
}

void ResamplingFeed::fill(std::int16_t* out, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / channels_;
  int frame = 0;
  if (!ended()) {
    const std::vector<float>& s = *samples_;
    const double count = static_cast<double>(s.size());
    // Pitch is read once per call, so a change is heard from the next buffer. A 22050 Hz clip on a
    // 44100 Hz device at pitch 1.5 advances 0.5 * 1.5 = 0.75 samples a frame.
    const double advance = step_ * static_cast<double>(pitch());
    for (; frame < frames; ++frame) {
      if (position_ >= count) {
        if (!loop_) {
          ended_.store(true, std::memory_order_release);
          break;
        }
        // Keeping the remainder holds the loop in time: with 100 samples, 100.5 wraps to 0.5.
        position_ = std::fmod(position_, count);
      }
      const auto i = static_cast<std::size_t>(position_);
      // The last sample blends into the first when looping, into silence otherwise.
      const double next = i + 1 < s.size() ? s[i + 1] : (loop_ ? s[0] : 0.0f);
      const double value = s[i] + (next - s[i]) * (position_ - static_cast<double>(i));
      const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
      std::fill_n(out + static_cast<std::ptrdiff_t>(frame) * channels_, channels_, sample);
      position_ += advance;
    }
  }
  std::fill(out + static_cast<std::ptrdiff_t>(frame) * channels_,
            out + static_cast<std::ptrdiff_t>(frames) * channels_, std::int16_t{0});
}

}  // namespace fw
