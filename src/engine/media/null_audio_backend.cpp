#include "engine/media/null_audio_backend.hpp"

#include "engine/media/audio_clip.hpp"

namespace fw {

void NullAudioBackend::play(const AudioSource& source, const AudioClip& clip, float volume, float pitch,
                            bool loop) {
  commands_.push_back({Kind::Play, &source, clip.name(), volume, pitch, loop});
}

void NullAudioBackend::playOneShot(const AudioSource& source, const AudioClip& clip, float volume,
                                   float pitch) {
  commands_.push_back({Kind::OneShot, &source, clip.name(), volume, pitch, false});
}

void NullAudioBackend::stop(const AudioSource& source) {
  commands_.push_back({Kind::Stop, &source, {}, 0.0f, 1.0f, false});
}

void NullAudioBackend::setVolume(const AudioSource& source, float volume) {
  commands_.push_back({Kind::Volume, &source, {}, volume, 1.0f, false});
}

void NullAudioBackend::setPitch(const AudioSource& source, float pitch) {
  commands_.push_back({Kind::Pitch, &source, {}, 0.0f, pitch, false});
}

void NullAudioBackend::setListenerVolume(float volume) {
  commands_.push_back({Kind::ListenerVolume, nullptr, {}, volume, 1.0f, false});
}

}  // namespace fw
