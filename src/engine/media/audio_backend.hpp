#pragma once

namespace fw {

class AudioSource;
class AudioClip;

// The sound device behind the AudioSystem. A source stands for one voice
// (plus its one-shots); it is only a key here, never read after stop(). The
// device applies the listener volume on top of every source volume. A pitch
// is a playback speed: 1 as recorded, 2 an octave up and twice as fast.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts clip on the source's voice from its first sample, replacing what that voice played.
  virtual void play(const AudioSource& source, const AudioClip& clip, float volume, float pitch,
                    bool loop) = 0;
  // Plays clip once beside the voice; volume already includes the one-shot's scale.
  virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volume, float pitch) = 0;
  // Silences the voice and the one-shots of the source.
  virtual void stop(const AudioSource& source) = 0;
  // Both reach the voice while it plays; one-shots keep what they started with.
  virtual void setVolume(const AudioSource& source, float volume) = 0;
  virtual void setPitch(const AudioSource& source, float pitch) = 0;
  virtual void setListenerVolume(float volume) = 0;
};

}  // namespace fw
