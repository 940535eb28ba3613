/*
 * Keeps the listener volume in step with the backend and journals plays under rising serials, so a
 * mark taken earlier picks out what came after it.
 */
#include "engine/media/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/media/audio_clip.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/null_audio_backend.hpp"

namespace fw {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend != nullptr ? std::move(backend) : std::make_unique<NullAudioBackend>()) {}

void AudioSystem::setListenerVolume(float volume) {
  // NaN is caught first: clamp would let it through, and as NaN never equals itself the check
  // below would never stop a repeat.
  volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (volume == listenerVolume_) return;
  listenerVolume_ = volume;
  backend_->setListenerVolume(volume);
}

bool AudioSystem::playedSince(const AudioSource& source, std::uint64_t mark) const {
  return playCountSince(source, mark) > 0;
}

// Counts only what the journal still holds, so plays since the mark drop out of the count once
// kJournalSize newer ones, from whatever source, have followed.
std::size_t AudioSystem::playCountSince(const AudioSource& source, std::uint64_t mark) const {
  std::size_t n = 0;
  for (const SoundPlay& p : plays_) {
    if (p.serial >= mark && p.source.get() == &source) ++n;
  }
  return n;
}

void AudioSystem::played(const AudioSource& source, const AudioClip& clip, float volume, bool oneShot,
                         double realtime) {
  SoundPlay p;
  p.serial = nextSerial_++;
  p.source.reset(const_cast<AudioSource*>(&source));
  p.sourceObject = source.gameObject().name();
  p.clip = clip.name();
  p.volume = volume;
  p.listenerVolume = listenerVolume_;
  p.oneShot = oneShot;
  p.realtime = realtime;
  plays_.push_back(std::move(p));
  while (plays_.size() > kJournalSize) plays_.pop_front();
}

}  // namespace fw
