#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/runtime.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "platform/sdl_mixer_audio.hpp"

namespace fw::test {
namespace {

// The mixer on SDL's silent device, which plays in real time like a sound card.
class MixerAudio : public ::testing::Test {
 protected:
  MixerAudio() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    scene_ = std::make_unique<Scene>("unused", 0);
    Scene& scene = *scene_;
    for (int i = 0; i < 3; ++i) sources_.push_back(&scene.createRoot("Source").addComponent<AudioSource>());
    SynthRecipe hum;
    hum.seconds = 5.0;
    long_ = AudioClip::synthesise("hum", hum);
    SynthRecipe tick;
    tick.wave = Waveform::Square;
    tick.seconds = 0.05;
    short_ = AudioClip::synthesise("tick", tick);
  }
  const AudioSource& source(int i) const { return *sources_[static_cast<std::size_t>(i)]; }

  std::vector<std::string> problems;
  SdlMixerAudio audio{[this](const std::string& line) { problems.push_back(line); }};
  std::unique_ptr<AudioClip> long_;
  std::unique_ptr<AudioClip> short_;

 private:
  std::unique_ptr<Scene> scene_;
  std::vector<AudioSource*> sources_;
};

TEST_F(MixerAudio, EachSourcePlaysOnItsOwnVoiceAtItsVolume) {
  ASSERT_TRUE(audio.open()) << (problems.empty() ? "" : problems[0]);
  audio.play(source(0), *long_, 0.5f, false);
  audio.play(source(1), *long_, 1.0f, false);
  const int a = audio.voiceChannel(source(0));
  const int b = audio.voiceChannel(source(1));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_TRUE(audio.channelPlaying(a));
  EXPECT_NEAR(audio.channelVolume(a), 0.5f, 0.01f);
  audio.setVolume(source(0), 0.25f);
  EXPECT_NEAR(audio.channelVolume(a), 0.25f, 0.01f);

  // Playing again restarts the same voice instead of layering a second one.
  audio.play(source(0), *long_, 0.25f, false);
  EXPECT_EQ(audio.voiceChannel(source(0)), a);

  audio.stop(source(0));
  EXPECT_FALSE(audio.channelPlaying(a));
  EXPECT_TRUE(audio.channelPlaying(b));
}

TEST_F(MixerAudio, TheListenerVolumeIsTheMastersAndOneShotsLayerBesideTheVoice) {
  ASSERT_TRUE(audio.open());
  audio.setListenerVolume(0.5f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  audio.play(source(0), *long_, 1.0f, true);
  audio.playOneShot(source(0), *short_, 0.3f);
  audio.playOneShot(source(0), *short_, 0.3f);
  EXPECT_EQ(audio.oneShotsPlaying(source(0)), 2);
  EXPECT_TRUE(audio.channelPlaying(audio.voiceChannel(source(0))));
  audio.stop(source(0));
  EXPECT_EQ(audio.oneShotsPlaying(source(0)), 0) << "stop silences the one-shots too";
}

TEST_F(MixerAudio, MoreOneShotsThanChannelsGrowTheMixerUpToItsLimit) {
  ASSERT_TRUE(audio.open());
  for (int i = 0; i < SdlMixerAudio::kMostChannels + 10; ++i) audio.playOneShot(source(i % 3), *long_, 1.0f);
  int playing = 0;
  for (int i = 0; i < 3; ++i) playing += audio.oneShotsPlaying(source(i));
  EXPECT_EQ(playing, SdlMixerAudio::kMostChannels);
}

TEST_F(MixerAudio, MusicAskedForBeforeTheDeviceOpensStartsWhenItDoes) {
  audio.play(source(0), *long_, 0.7f, true);   // the menu music, before the first frame
  audio.play(source(1), *short_, 1.0f, false);  // a click: too late to matter once the device is up
  audio.playOneShot(source(2), *short_, 1.0f);
  ASSERT_TRUE(audio.open());
  const int music = audio.voiceChannel(source(0));
  ASSERT_GE(music, 0);
  EXPECT_TRUE(audio.channelPlaying(music));
  EXPECT_NEAR(audio.channelVolume(music), 0.7f, 0.01f);
  EXPECT_EQ(audio.voiceChannel(source(1)), -1);
  EXPECT_EQ(audio.oneShotsPlaying(source(2)), 0);
}

TEST_F(MixerAudio, ALoopingVoiceOutlastsItsClipAndAClipWithoutSamplesIsSilent) {
  ASSERT_TRUE(audio.open());
  audio.play(source(0), *short_, 1.0f, true);
  audio.play(source(1), *short_, 1.0f, false);
  SDL_Delay(200);  // four times the clip
  EXPECT_TRUE(audio.channelPlaying(audio.voiceChannel(source(0))));
  EXPECT_FALSE(audio.channelPlaying(audio.voiceChannel(source(1))));

  const AudioClip empty("placeholder", 1.0);
  audio.play(source(2), empty, 1.0f, false);
  EXPECT_FALSE(audio.channelPlaying(audio.voiceChannel(source(2))));
}

TEST(MixerAudioDevice, WithoutASoundDeviceTheGameGoesOnSilentAfterOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::vector<std::string> lines;
  SdlMixerAudio audio([&](const std::string& line) { lines.push_back(line); });
  EXPECT_FALSE(audio.open());
  EXPECT_FALSE(audio.open()) << "and does not try again every frame";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no sound"), std::string::npos);
  Scene scene("unused", 0);
  AudioSource& s = scene.createRoot("Source").addComponent<AudioSource>();
  const auto clip = AudioClip::synthesise("hum", {});
  audio.play(s, *clip, 1.0f, true);  // nothing happens, nothing breaks
  EXPECT_EQ(audio.voiceChannel(s), -1);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace fw::test
