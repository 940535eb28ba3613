#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/media/audio_backend.hpp"
#include "platform/resampling_feed.hpp"

struct Mix_Chunk;

namespace fw {

// The sound device of windowed runs, on SDL2_mixer. Each source has one
// voice (a mixer channel) for its clip and takes free channels for its
// one-shots; the listener volume is the mixer's master volume.
//
// SDL_mixer plays a chunk only at its own speed, so every channel plays a
// short silent chunk on loop and a channel effect writes the clip over it,
// read at the channel's pitch (a ResamplingFeed); the mixer then applies the
// channel's volume and the master volume and mixes as usual. An effect over
// the clip's own chunk could not raise the pitch (it is handed exactly as
// many samples as it must give back), and a few pre-pitched loops
// cross-faded would sound like two engines between their pitches.
//
// Nothing touches SDL until open(): the runner opens the device once the
// first frame is on screen. Looping voices asked for before that (the menu
// music) start when it opens; earlier one-shots are dropped.
class SdlMixerAudio final : public AudioBackend {
 public:
  static constexpr int kFirstChannels = 16;
  static constexpr int kMostChannels = 64;

  // problem receives one line when the device cannot be opened.
  explicit SdlMixerAudio(std::function<void(const std::string&)> problem = {});
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;
  ~SdlMixerAudio() override;

  // Opens the default sound device; false (and silence from then on) when there is none.
  bool open();
  bool isOpen() const { return open_; }
  // Silences everything and lets the device go; the backend stays silent afterwards.
  void close();

  void play(const AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void playOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) override;
  void stop(const AudioSource& source) override;
  void setVolume(const AudioSource& source, float volume) override;
  void setPitch(const AudioSource& source, float pitch) override;
  void setListenerVolume(float volume) override;

  // What the mixer does now, for tests: the channel of the source's voice
  // (-1 without one), and whether a channel is sounding, at what volume (0..1) and pitch.
  int voiceChannel(const AudioSource& source) const;
  bool channelPlaying(int channel) const;
  float channelVolume(int channel) const;
  float channelPitch(int channel) const;
  float listenerVolume() const { return listener_; }
  int oneShotsPlaying(const AudioSource& source) const;

 private:
  struct Samples {
    Ref<AudioClip> clip;
    std::shared_ptr<const std::vector<float>> data;  // the clip's samples, which the audio thread reads
  };
  struct Channel {
    const AudioSource* owner = nullptr;
    bool oneShot = false;
    std::unique_ptr<ResamplingFeed>
        feed;  // what the channel's effect writes; replaced only once it is halted
  };
  struct Pending {  // a looping voice asked for before the device opened
    Ref<AudioClip> clip;
    float volume;
    float pitch;
  };

  std::shared_ptr<const std::vector<float>> samplesFor(const AudioClip& clip);
  // A channel that is not sounding, growing the mixer when all are busy; -1 when none can be had.
  int freeChannel();
  void halt(int channel);
  // Starts clip on channel through a fresh feed.
  void start(int channel, const AudioSource& source, const AudioClip& clip, float volume, float pitch,
             bool loop, bool oneShot);
  bool sounding(int channel) const;
  static int toMixerVolume(float volume);

  std::function<void(const std::string&)> problem_;
  bool open_ = false;
  bool failed_ = false;
  float listener_ = 1.0f;
  int deviceRate_ = 0;                 // frames per second
  int deviceChannels_ = 0;             // samples per frame
  std::vector<std::int16_t> silence_;  // the carrier chunk's samples
  Mix_Chunk* carrier_ = nullptr;
  std::unordered_map<const AudioClip*, Samples> clips_;
  std::vector<Channel> channels_;
  std::unordered_map<const AudioSource*, int> voices_;
  std::unordered_map<const AudioSource*, Pending> pending_;
};

}  // namespace fw
