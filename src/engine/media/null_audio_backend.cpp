/*
 * Turns each audio request into one Command and appends it to a bounded log, without making a
 * sound. The public calls all go through record(), which keeps the order of arrival and the size
 * limit.
 */
#include "engine/media/null_audio_backend.hpp"

#include "engine/media/audio_clip.hpp"

namespace fw {

void NullAudioBackend::record(Command command) {
  commands_.push_back(std::move(command));
  // Each call adds one entry, so dropping one from the front is enough to hold the limit.
  if (commands_.size() > kLogSize) commands_.pop_front();
}

void NullAudioBackend::play(const AudioSource& source, const AudioClip& clip, float volume, float pitch,
                            bool loop) {
  // The clip's name is copied, but the source is kept only as an address that may outlive its
  // object.
  record({Kind::Play, &source, clip.name(), volume, pitch, loop});
}

void NullAudioBackend::playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                                   float pitch) {
  record({Kind::OneShot, &source, clip.name(), volume, pitch, false});
}

void NullAudioBackend::stop(const AudioSource& source) {
  record({Kind::Stop, &source, {}, 0.0f, 1.0f, false});
}

void NullAudioBackend::setVolume(const AudioSource& source, float volume) {
  record({Kind::Volume, &source, {}, volume, 1.0f, false});
}

void NullAudioBackend::setPitch(const AudioSource& source, float pitch) {
  record({Kind::Pitch, &source, {}, 0.0f, pitch, false});
}

void NullAudioBackend::setListenerVolume(float volume) {
  record({Kind::ListenerVolume, nullptr, {}, volume, 1.0f, false});
}

}  // namespace fw
