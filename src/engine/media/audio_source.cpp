/*
 * Plays a clip and one-shots through the audio backend, and works out from the clock whether they
 * still sound. The end times are kept here, so isPlaying gives an answer without asking a device
 * or needing an AudioSystem. Changes to volume and pitch are stored first and passed on only while
 * something plays.
 */
#include "engine/media/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_system.hpp"

namespace fw {

namespace {

// NaN is tested first because clamp would let it through.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

double AudioSource::now() const {
  Runtime* r = runtimePtr();
  // Real time, so the end times do not follow the scaled game time.
  return r != nullptr ? r->time().realtimeSinceStartup() : 0.0;
}

AudioSystem* AudioSource::system() const {
  Runtime* r = runtimePtr();
  return r != nullptr ? r->module<AudioSystem>() : nullptr;
}

bool AudioSource::canPlay() const {
  return runtimePtr() != nullptr && enabled() && gameObject().activeInHierarchy();
}

void AudioSource::setVolume(float volume) {
  volume = unit(volume);
  if (volume == volume_) return;
  volume_ = volume;
  if (!isPlaying()) return;
  if (AudioSystem* s = system()) s->backend().setVolume(*this, volume_);
}

void AudioSource::setPitch(float pitch) {
  pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
  if (pitch == pitch_) return;
  // The rest of a clip that is not looping plays out at the new speed.
  const double t = now();
  const bool sounding = mainPlaying(t);
  // Needs the old pitch_, so it runs before the assignment: 4 s left at pitch 1 become 2 s at
  // pitch 2.
  if (sounding && !looping_) mainEnds_ = t + (mainEnds_ - t) * pitch_ / pitch;
  pitch_ = pitch;
  if (!sounding) return;
  if (AudioSystem* s = system()) s->backend().setPitch(*this, pitch_);
}

void AudioSource::play() {
  AudioClip* c = clip.get();
  if (c == nullptr || !canPlay()) return;
  const double t = now();
  playing_ = true;
  // Remembers the loop flag this voice started with; changing loop later takes effect at the next
  // play.
  looping_ = loop;
  // A 3 s clip at pitch 1.5 ends after 2 s.
  mainEnds_ = t + c->duration() / pitch_;
  if (AudioSystem* s = system()) {
    s->backend().play(*this, *c, volume_, pitch_, loop);
    s->played(*this, *c, volume_, false, t);
  }
}

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
  if (oneShot == nullptr || !canPlay()) return;
  const double t = now();
  const float v = volume_ * unit(volumeScale);
  // One end time serves all overlapping one-shots: the latest, so a short one cannot cut off a
  // longer one.
  oneShotEnds_ = std::max(oneShotEnds_, t + oneShot->duration() / pitch_);
  if (AudioSystem* s = system()) {
    s->backend().playOneShot(*this, *oneShot, v, pitch_);
    s->played(*this, *oneShot, v, true, t);
  }
}

void AudioSource::stop() {
  // Read before the fields are reset, or the backend would never be told to stop.
  const bool sounding = isPlaying();
  playing_ = false;
  oneShotEnds_ = 0.0;
  if (!sounding) return;
  if (AudioSystem* s = system()) s->backend().stop(*this);
}

bool AudioSource::mainPlaying(double t) const { return playing_ && (looping_ || t < mainEnds_); }

bool AudioSource::isPlaying() const {
  const double t = now();
  return mainPlaying(t) || t < oneShotEnds_;
}

void AudioSource::OnEnable() {
  // Runs on each enable, and OnDisable has stopped the voice, so the clip starts again from its
  // beginning.
  if (playOnAwake) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::reflect(Reflection& r) {
  r.field("volume", volume_);
  r.field("pitch", pitch_);
  r.field("loop", loop);
  r.field("playOnAwake", playOnAwake);
  r.operation("play", &AudioSource::play);
  r.operation("stop", &AudioSource::stop);
}

}  // namespace fw
