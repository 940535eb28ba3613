/*
 * Runs short sine clips through a ResamplingFeed and measures the 16-bit stereo it writes, to
 * check pitch, looping and the end of a clip. sine() makes the clip, pull() collects the output in
 * buffers, and frequency() turns that output back into a number to compare with the tone that went
 * in.
 */
#include "platform/resampling_feed.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace fw::test {
namespace {

// The clip has half the device's rate, so at pitch 1 the feed advances half a clip sample for each
// frame.
constexpr int kClipRate = 22050;
constexpr int kDeviceRate = 44100;

std::shared_ptr<const std::vector<float>> sine(double hz, double seconds) {
  // The count is cut to a whole number: 0.25 s gives 5512 samples.
  std::vector<float> s(static_cast<std::size_t>(seconds * kClipRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<float>(0.5 * std::sin(6.283185307179586 * hz * i / kClipRate));
  return std::make_shared<const std::vector<float>>(std::move(s));
}

// Frames of a stereo device, filled in buffers as the audio thread asks for them.
std::vector<std::int16_t> pull(ResamplingFeed& feed, int frames, int bufferFrames = 512) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  for (int at = 0; at < frames; at += bufferFrames) {
    // The last buffer may be shorter: 22050 frames are 43 buffers of 512 and one of 34.
    const int n = std::min(bufferFrames, frames - at);
    // fill() takes its length in bytes, 2048 for 512 stereo frames.
    feed.fill(out.data() + static_cast<std::ptrdiff_t>(at) * 2,
              n * 2 * static_cast<int>(sizeof(std::int16_t)));
  }
  return out;
}

// Cycles per second of the left channel, by its rising zero crossings.
double frequency(const std::vector<std::int16_t>& stereo) {
  int rising = 0;
  // Steps of 2 stay on the left channel; each cycle has one rising crossing.
  for (std::size_t i = 2; i < stereo.size(); i += 2) rising += stereo[i - 2] < 0 && stereo[i] >= 0 ? 1 : 0;
  return rising / (static_cast<double>(stereo.size() / 2) / kDeviceRate);
}

class Feed : public ::testing::TestWithParam<float> {};

TEST_P(Feed, PlaysItsClipAtThePitchTimesTheRecordedFrequency) {
  const float pitch = GetParam();
  ResamplingFeed feed(sine(220.0, 1.0), kClipRate, kDeviceRate, 2, pitch, true);
  const auto out = pull(feed, kDeviceRate);
  EXPECT_NEAR(frequency(out), 220.0 * pitch, 3.0);
  for (std::size_t i = 0; i < out.size(); i += 2)
    ASSERT_EQ(out[i], out[i + 1]) << "every channel sounds the same";
}

INSTANTIATE_TEST_SUITE_P(Pitches, Feed, ::testing::Values(0.5f, 1.0f, 1.5f, 2.0f, 3.0f));

TEST(ResamplingFeed, APitchChangeReachesTheNextBuffer) {
  ResamplingFeed feed(sine(220.0, 1.0), kClipRate, kDeviceRate, 2, 1.0f, true);
  const auto before = pull(feed, kDeviceRate / 2);
  feed.setPitch(2.0f);
  const auto after = pull(feed, kDeviceRate / 2);
  // Over half a second one crossing more or less shifts the result by 2 Hz, hence a wider
  // tolerance than over a full second.
  EXPECT_NEAR(frequency(before), 220.0, 4.0);
  EXPECT_NEAR(frequency(after), 440.0, 4.0);
}

TEST(ResamplingFeed, ALoopRunsOnWithoutASeamAndAClipThatDoesNotLoopEndsInSilence) {
  // A quarter of a second of a tone whose cycles fit it exactly.
  ResamplingFeed loop(sine(220.0, 0.25), kClipRate, kDeviceRate, 2, 1.0f, true);
  const auto looped = pull(loop, kDeviceRate);
  int jump = 0;
  for (std::size_t i = 2; i < looped.size(); i += 2)
    jump = std::max(jump, std::abs(looped[i] - looped[i - 2]));
  // A 220 Hz tone at half of full scale moves by at most about 16384 * 0.0313 = 514 from frame to
  // frame.
  EXPECT_LT(jump, 1200) << "no click where the loop wraps";
  EXPECT_FALSE(loop.ended());

  ResamplingFeed once(sine(220.0, 0.25), kClipRate, kDeviceRate, 2, 2.0f, false);
  const auto played = pull(once, kDeviceRate / 4);  // twice as fast: done in half the time
  EXPECT_TRUE(once.ended());
  // A quarter of a second at pitch 2 lasts 5512 frames; one more is allowed for rounding, and the
  // factor 2 turns frames into samples.
  for (std::size_t i = (kDeviceRate / 8 + 1) * 2; i < played.size(); ++i)
    ASSERT_EQ(played[i], 0) << "silent after its end";
  // Frame 2756 lies almost on a zero crossing, at 27.5 cycles of 440 Hz. The 10 samples, five
  // frames, move the check to about 27.55 cycles, where the wave is clearly not 0.
  EXPECT_NE(played[kDeviceRate / 16 * 2 + 10], 0) << "and sounding before it";
}

TEST(ResamplingFeed, NoSamplesIsAnEndedFeed) {
  // The feed is set to loop, yet with no samples there is nothing to return to.
  ResamplingFeed feed(std::make_shared<const std::vector<float>>(), kClipRate, kDeviceRate, 2, 1.0f, true);
  EXPECT_TRUE(feed.ended());
  const auto out = pull(feed, 64);
  for (std::int16_t s : out) EXPECT_EQ(s, 0);
}

}  // namespace
}  // namespace fw::test
