/*
 * Plays clips through SdlMixerAudio on devices that need no sound card and checks what the mixer
 * reports or writes. The silent device serves the tests of voices, volumes, one-shots and calls
 * made before opening; the disk device records the output, so that pitch and loudness can be
 * measured from the samples; a driver name that SDL does not know makes opening fail.
 * SDL_AUDIODRIVER picks the device and has to be set before open().
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "content/gameplay/bus_sounds.hpp"
#include "platform/sdl_mixer_audio.hpp"
#include "temp_folder.hpp"

namespace fw::test {
namespace {

// The mixer on SDL's silent device, which plays in real time like a sound card.
class MixerAudio : public ::testing::Test {
 protected:
  MixerAudio() {
    // The audio member is already constructed when this body runs, so the variable takes effect
    // only because the device is opened later, by open().
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    scene_ = std::make_unique<Scene>("unused", 0);
    Scene& scene = *scene_;
    for (int i = 0; i < 3; ++i) sources_.push_back(&scene.createRoot("Source").addComponent<AudioSource>());
    SynthRecipe hum;
    // Five seconds outlast the tests that use this clip, while the tick below is over after 50 ms.
    hum.seconds = 5.0;
    long_ = AudioClip::synthesise("hum", hum);
    SynthRecipe tick;
    tick.wave = Waveform::Square;
    tick.seconds = 0.05;
    short_ = AudioClip::synthesise("tick", tick);
  }
  const AudioSource& source(int i) const { return *sources_[static_cast<std::size_t>(i)]; }

  std::vector<std::string> problems;
  // problems is declared before audio because the callback writes to it: it is built first and
  // destroyed last.
  SdlMixerAudio audio{[this](const std::string& line) { problems.push_back(line); }};
  std::unique_ptr<AudioClip> long_;
  std::unique_ptr<AudioClip> short_;

 private:
  std::unique_ptr<Scene> scene_;
  // The scene owns the components; these pointers are good as long as scene_ lives.
  std::vector<AudioSource*> sources_;
};

TEST_F(MixerAudio, EachSourcePlaysOnItsOwnVoiceAtItsVolume) {
  ASSERT_TRUE(audio.open()) << (problems.empty() ? "" : problems[0]);
  audio.play(source(0), *long_, 0.5f, 1.0f, false);
  audio.play(source(1), *long_, 1.0f, 1.0f, false);
  const int a = audio.voiceChannel(source(0));
  const int b = audio.voiceChannel(source(1));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio.channelPlaying(a));
  // SDL_mixer keeps a volume as a whole number from 0 to 128, in steps of about 0.008, so the
  // value read back is compared with a tolerance of 0.01.
  EXPECT_NEAR(audio.channelVolume(a), 0.5f, 0.01f);
  audio.setVolume(source(0), 0.25f);
  EXPECT_NEAR(audio.channelVolume(a), 0.25f, 0.01f);

  // Playing again restarts the same voice instead of layering a second one.
  audio.play(source(0), *long_, 0.25f, 1.0f, false);
  EXPECT_EQ(audio.voiceChannel(source(0)), a);

  audio.stop(source(0));
  EXPECT_FALSE(audio.channelPlaying(a));
  EXPECT_TRUE(audio.channelPlaying(b));
}

TEST_F(MixerAudio, TheListenerVolumeIsTheMastersAndOneShotsLayerBesideTheVoice) {
  ASSERT_TRUE(audio.open());
  audio.setListenerVolume(0.5f);
  // An argument of -1 asks for the master volume without changing it.
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  audio.play(source(0), *long_, 1.0f, 1.0f, true);
  audio.playOneShot(source(0), *short_, 0.3f, 1.0f);
  audio.playOneShot(source(0), *short_, 0.3f, 1.0f);
  // The tick is so short that the count has to be taken at once, before either one-shot runs out.
  EXPECT_EQ(audio.oneShotsPlaying(source(0)), 2);
  EXPECT_TRUE(audio.channelPlaying(audio.voiceChannel(source(0))));
  audio.stop(source(0));
  EXPECT_EQ(audio.oneShotsPlaying(source(0)), 0) << "stop silences the one-shots too";
}

TEST_F(MixerAudio, MoreOneShotsThanChannelsGrowTheMixerUpToItsLimit) {
  ASSERT_TRUE(audio.open());
  // Ten requests too many, dealt round the three sources. The long clip keeps the first ones
  // sounding, so no channel comes free during the loop and the sum below has to stop at the limit.
  for (int i = 0; i < SdlMixerAudio::kMostChannels + 10; ++i) audio.playOneShot(source(i % 3), *long_, 1.0f, 1.0f);
  int playing = 0;
  for (int i = 0; i < 3; ++i) playing += audio.oneShotsPlaying(source(i));
  EXPECT_EQ(playing, SdlMixerAudio::kMostChannels);
}

TEST_F(MixerAudio, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
  audio.play(source(0), *long_, 0.7f, 1.0f, true);   // the menu music, before the first frame
  audio.play(source(1), *short_, 1.0f, 1.0f, false);  // a click: too late to matter once the device is up
  audio.playOneShot(source(2), *short_, 1.0f, 1.0f);
  ASSERT_TRUE(audio.open());
  // Of the three requests made before open(), the looping one is kept and started with its volume;
  // the single play and the one-shot are dropped.
  const int music = audio.voiceChannel(source(0));
  ASSERT_GE(music, 0);
  EXPECT_TRUE(audio.channelPlaying(music));
  EXPECT_NEAR(audio.channelVolume(music), 0.7f, 0.01f);
  EXPECT_EQ(audio.voiceChannel(source(1)), -1);
  EXPECT_EQ(audio.oneShotsPlaying(source(2)), 0);
}

TEST_F(MixerAudio, ALoopingVoiceOutlastsItsClipAndAClipWithoutSamplesIsSilent) {
  ASSERT_TRUE(audio.open());
  audio.play(source(0), *short_, 1.0f, 1.0f, true);
  audio.play(source(1), *short_, 1.0f, 1.0f, false);
  SDL_Delay(200);  // four times the clip
  EXPECT_TRUE(audio.channelPlaying(audio.voiceChannel(source(0))));
  EXPECT_FALSE(audio.channelPlaying(audio.voiceChannel(source(1))));

  // A clip made from a name and a length alone has no samples, though it claims to last a second.
  const AudioClip empty("placeholder", 1.0);
  audio.play(source(2), empty, 1.0f, 1.0f, false);
  EXPECT_FALSE(audio.channelPlaying(audio.voiceChannel(source(2))));
}

// The strongest frequency between 20 and 400 Hz in samples at rate, by a
// scan of half-hertz steps over the windowed stretch.
double dominantHz(const std::vector<float>& samples, int rate) {
  const double n = static_cast<double>(samples.size());
  double best = 0.0;
  double bestPower = -1.0;
  for (double hz = 20.0; hz <= 400.0; hz += 0.5) {
    // The angle in radians that the tested wave turns from one sample to the next.
    const double w = 6.283185307179586 * hz / rate;
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // The Hann window fades both ends to zero, so that a stretch that cuts a cycle short does
      // not smear its power over neighbouring frequencies.
      const double hann = 0.5 - 0.5 * std::cos(6.283185307179586 * static_cast<double>(i) / n);
      re += samples[i] * hann * std::cos(w * static_cast<double>(i));
      im += samples[i] * hann * std::sin(w * static_cast<double>(i));
    }
    // The sine and cosine sums together make the power independent of the wave's phase. Squares
    // are enough for a comparison. With bestPower starting at -1 the first step is accepted even
    // for silence, which therefore gives 20 Hz.
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

// The root of the mean square, a measure of loudness that grows in step with the volume; no
// samples give 0 instead of a division by zero.
double rms(const std::vector<float>& samples) {
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// SDL's disk device writes what the mixer plays to a file, in real time.
TEST(MixerAudioDisk, TheEngineLoopRisesInFrequencyWithItsPitchAndFollowsItsVolumeWhileItPlays) {
  TempFolder folder("fareway-mixer");
  const std::string file = (folder / "mix.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  const auto engine = fareway::bus_sounds::engineLoop("EngineLoop");
  Scene scene("unused", 0);
  AudioSource& bus = scene.createRoot("Bus").addComponent<AudioSource>();
  int rate = 0;
  int channels = 0;
  {
    // The mixer has a block of its own so that it is destroyed before the recorded file is read.
    SdlMixerAudio audio;
    ASSERT_TRUE(audio.open());
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The bytes are copied straight into std::int16_t below, which is right only for 16-bit
    // samples in the machine's own byte order.
    ASSERT_EQ(format, AUDIO_S16SYS);
    audio.play(bus, *engine, 1.0f, 1.0f, true);
    SDL_Delay(600);
    audio.setPitch(bus, 1.8f);
    audio.setVolume(bus, 0.5f);
    EXPECT_FLOAT_EQ(audio.channelPitch(audio.voiceChannel(bus)), 1.8f);
    SDL_Delay(600);
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_AUDIODRIVER");

  // The first channel of what was heard, from the first sound to the last.
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> heard;
  // A frame holds one 16-bit sample for each channel, 4 bytes in stereo. The first sample is taken
  // and the rest skipped; the bound leaves out a frame cut off at the end of the file.
  for (std::size_t at = 0; at + 2 * static_cast<std::size_t>(channels) <= bytes.size(); at += 2 * channels) {
    std::int16_t s = 0;
    std::memcpy(&s, bytes.data() + at, sizeof s);
    heard.push_back(static_cast<float>(s) / 32768.0f);
  }
  const auto loud = [](float s) { return std::fabs(s) > 0.01f; };
  const auto first = std::find_if(heard.begin(), heard.end(), loud);
  // base() of the reverse search points one past the last loud sample. If nothing is loud, first
  // is the end and last the beginning, so the difference is not positive and the assertion below
  // stops the test before the ranges are used.
  const auto last = std::find_if(heard.rbegin(), heard.rend(), loud).base();
  ASSERT_GT(last - first, rate) << "about 1.2 s of engine, not " << (last - first) << " frames";
  // The first and last 40 %: well clear of the change whatever the timing.
  const auto span = (last - first) * 2 / 5;
  // Of 1.2 s each stretch takes 0.48 s: 0 to 0.48 and 0.72 to 1.2, with the change at about 0.6
  // between them.
  const std::vector<float> low(first, first + span);
  const std::vector<float> high(last - span, last);

  const double idleHz = dominantHz(low, rate);
  const double raisedHz = dominantHz(high, rate);
  EXPECT_NEAR(idleHz, 60.0, 3.0) << "the engine recorded at idle fires sixty times a second";
  // A pitch of 1.8 should move 60 Hz to about 108 Hz.
  EXPECT_NEAR(raisedHz / idleHz, 1.8, 0.08);
  EXPECT_NEAR(rms(high) / rms(low), 0.5, 0.08);
}

TEST(MixerAudioDevice, WithoutASoundDeviceTheGameGoesOnSilentAfterOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  SdlMixerAudio audio([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(audio.open()) << "and does not try again every frame";
  // The second open() fails too but adds no line of its own.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no sound"), std::string::npos);
  Scene scene("unused", 0);
  AudioSource& s = scene.createRoot("Source").addComponent<AudioSource>();
  const auto clip = AudioClip::synthesise("hum", {});
  audio.play(s, *clip, 1.0f, 1.0f, true);  // nothing happens, nothing breaks
  EXPECT_EQ(audio.voiceChannel(s), -1);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace fw::test
