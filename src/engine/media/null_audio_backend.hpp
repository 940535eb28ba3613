#pragma once

#include <deque>
#include <string>

#include "engine/media/audio_backend.hpp"

namespace fw {

// The sound device of headless runs: nothing is heard, every request is
// written down in order, so tests can see exactly what reached the device.
// Only the latest requests are kept: a long run whose engine sound changes
// pitch every frame does not grow without end.
class NullAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kLogSize = 4096;  // requests kept; older ones are forgotten

  enum class Kind { Play, OneShot, Stop, Volume, Pitch, ListenerVolume };
  struct Command {
    Kind kind;
    const AudioSource* source = nullptr;  // none for ListenerVolume
    std::string clip;                     // Play and OneShot
    float volume = 0.0f;                  // Play, OneShot, Volume and ListenerVolume
    float pitch = 1.0f;                   // Play, OneShot and Pitch
    bool loop = false;
  };

  void play(const AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop) override;
  void playOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) override;
  void stop(const AudioSource& source) override;
  void setVolume(const AudioSource& source, float volume) override;
  void setPitch(const AudioSource& source, float pitch) override;
  void setListenerVolume(float volume) override;

  const std::deque<Command>& commands() const { return commands_; }
  void clear() { commands_.clear(); }

 private:
  void record(Command command);

  std::deque<Command> commands_;
};

}  // namespace fw
