#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/asset.hpp"

namespace fw {

enum class Waveform { Sine, Square, Triangle, Sawtooth, Noise };

// A recipe for a synthesised sound: a tone gliding from startHz to endHz
// (noise ignores the pitch), shaped by a linear attack and release.
struct SynthRecipe {
  Waveform wave = Waveform::Sine;
  float startHz = 440.0f;
  float endHz = 440.0f;
  double seconds = 0.5;
  float attack = 0.01f;   // seconds of fade-in
  float release = 0.05f;  // seconds of fade-out at the end
  float gain = 0.8f;      // peak amplitude, 0 to 1
  // Further tones mixed in, each with its own gain, for chords (a horn).
  std::vector<float> extraHz;
  std::uint32_t seed = 1;  // noise
};

// A named sound: mono float samples in -1..1 at sampleRate. Its duration
// decides how long an AudioSource reports it as playing.
class AudioClip final : public Asset {
 public:
  static constexpr int kDefaultRate = 22050;  // samples per second

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
  // A clip of that length with no samples yet (the windowed backend may load them).
  AudioClip(std::string name, double seconds);
  std::string_view kind() const override { return "audio clip"; }

  double duration() const { return duration_; }  // seconds
  int sampleRate() const { return sampleRate_; }
  const std::vector<float>& samples() const { return samples_; }

  static std::unique_ptr<AudioClip> synthesise(std::string name, const SynthRecipe& recipe,
                                               int sampleRate = kDefaultRate);

 private:
  std::vector<float> samples_;
  int sampleRate_;
  double duration_;
};

}  // namespace fw
