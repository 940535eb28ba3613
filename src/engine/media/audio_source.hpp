#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/audio_clip.hpp"

namespace fw {

class AudioSystem;

// A sound emitter on an object. play() starts its clip from the beginning;
// playOneShot() layers another clip without touching the main one. It counts
// as playing until its clip (or its last one-shot) has run its duration in
// unscaled time, for ever while looping, or until stop(). It plays only while
// enabled on an active object; disabling or deactivating it stops it.
//
// Its pitch is a playback speed (1 as recorded, 2 an octave up and done in
// half the time): a change reaches the main clip at once, even mid-loop,
// while a one-shot keeps the pitch and volume it started with.
class AudioSource : public Behaviour {
  FW_COMPONENT(AudioSource)

 public:
  bool receivesFrameUpdates() const override { return false; }
  Ref<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = false;  // plays each time it becomes enabled and active

  float volume() const { return volume_; }
  // Clamped to 0..1; reaches a sound that is playing at once.
  void setVolume(float volume);
  static constexpr float kMinPitch = 0.25f;
  static constexpr float kMaxPitch = 4.0f;
  float pitch() const { return pitch_; }
  // Clamped to kMinPitch..kMaxPitch (1 for NaN).
  void setPitch(float pitch);

  void play();
  // Nothing happens without a clip; volumeScale (clamped to 0..1) multiplies the source volume.
  void playOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
  void stop();
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void reflect(Reflection& r) override;

 private:
  bool canPlay() const;
  bool mainPlaying(double t) const;
  double now() const;
  AudioSystem* system() const;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool playing_ = false;
  bool looping_ = false;      // loop as it was when the clip started
  double mainEnds_ = 0.0;     // unscaled seconds since start
  double oneShotEnds_ = 0.0;  // unscaled seconds since start
};

}  // namespace fw
