#include "engine/media/null_audio_backend.hpp"

#include "engine/media/audio_clip.hpp"

namespace fw {

void NullAudioBackend::play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) {
  commands_.push_back({Kind::Play, &source, clip.name(), volume, loop});
}

void NullAudioBackend::playOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
  commands_.push_back({Kind::OneShot, &source, clip.name(), volume, false});
}

void NullAudioBackend::stop(const AudioSource& source) { commands_.push_back({Kind::Stop, &source, {}, 0.0f, false}); }

void NullAudioBackend::setVolume(const AudioSource& source, float volume) {
  commands_.push_back({Kind::Volume, &source, {}, volume, false});
}

void NullAudioBackend::setListenerVolume(float volume) {
  commands_.push_back({Kind::ListenerVolume, nullptr, {}, volume, false});
}

}  // namespace fw
