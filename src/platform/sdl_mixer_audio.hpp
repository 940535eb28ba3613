#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.hpp"
#include "engine/media/audio_backend.hpp"

struct Mix_Chunk;

namespace fw {

// The sound device of windowed runs, on SDL2_mixer. Each source has one
// voice (a mixer channel) for its clip and takes free channels for its
// one-shots; the listener volume is the mixer's master volume. Clips are
// converted to the device's format on first play and kept.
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

  void play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
  void playOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
  void stop(const AudioSource& source) override;
  void setVolume(const AudioSource& source, float volume) override;
  void setListenerVolume(float volume) override;

  // What the mixer does now, for tests: the channel of the source's voice
  // (-1 without one), and whether a channel is sounding, at what volume (0..1).
  int voiceChannel(const AudioSource& source) const;
  bool channelPlaying(int channel) const;
  float channelVolume(int channel) const;
  float listenerVolume() const { return listener_; }
  int oneShotsPlaying(const AudioSource& source) const;

 private:
  struct Converted {
    Ref<AudioClip> clip;
    std::vector<std::uint8_t> bytes;  // device format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    const AudioSource* owner = nullptr;
    bool oneShot = false;
  };
  struct Pending {  // a looping voice asked for before the device opened
    Ref<AudioClip> clip;
    float volume;
  };

  Mix_Chunk* chunkFor(const AudioClip& clip);
  // A channel that is not sounding, growing the mixer when all are busy; -1 when none can be had.
  int freeChannel();
  static int toMixerVolume(float volume);

  std::function<void(const std::string&)> problem_;
  bool open_ = false;
  bool failed_ = false;
  float listener_ = 1.0f;
  std::unordered_map<const AudioClip*, Converted> clips_;
  std::vector<Channel> channels_;
  std::unordered_map<const AudioSource*, int> voices_;
  std::unordered_map<const AudioSource*, Pending> pending_;
};

}  // namespace fw
