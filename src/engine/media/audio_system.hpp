#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/ref.hpp"
#include "engine/core/runtime_module.hpp"
#include "engine/media/audio_backend.hpp"

namespace fw {

class AudioSource;
class AudioClip;

// One play of a sound, as the journal keeps it.
struct SoundPlay {
  std::uint64_t serial = 0;  // counts every play since the system was made, from 1
  Ref<AudioSource> source;
  std::string sourceObject;  // name of the source's object
  std::string clip;
  float volume = 0.0f;          // the source's volume times the one-shot's scale
  float listenerVolume = 1.0f;  // at the moment of the play
  bool oneShot = false;
  double realtime = 0.0;  // unscaled seconds since start
};

// The sound side of the runtime: the listener volume that scales every sound,
// the device, and a journal of recent plays that tests and the scenario
// runner ask "was this source played since mark X". Sources find it as a
// module of their runtime; without one they keep their own state only.
class AudioSystem : public RuntimeModule {
 public:
  static constexpr std::size_t kJournalSize = 4096;  // plays kept; older ones are forgotten

  // Without a backend the null backend is used.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);

  float listenerVolume() const { return listenerVolume_; }
  // Clamped to 0..1.
  void setListenerVolume(float volume);
  AudioBackend& backend() { return *backend_; }

  // The serial the next play will get: plays at or after a mark are "since" it.
  std::uint64_t mark() const { return nextSerial_; }
  bool playedSince(const AudioSource& source, std::uint64_t mark) const;
  std::size_t playCountSince(const AudioSource& source, std::uint64_t mark) const;
  const std::deque<SoundPlay>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }

  // Called by AudioSource.
  void played(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot, double realtime);

 private:
  std::unique_ptr<AudioBackend> backend_;
  float listenerVolume_ = 1.0f;
  std::deque<SoundPlay> plays_;
  std::uint64_t nextSerial_ = 1;
};

}  // namespace fw
