#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
//
// A clip may be made from a recipe that is worked out only when its samples
// are first asked for: the game needs no more than the length, and a run
// without a sound device never pays for the synthesis.
class AudioClip final : public Asset {
 public:
  static constexpr int kDefaultRate = 22050;  // samples per second
  using SampleMaker = std::function<std::vector<float>()>;

  // The samples, made once on first use; safe to ask for from any thread
  // (a sound device prepares them on a thread of its own).
  class Samples {
   public:
    Samples(std::size_t count, SampleMaker make) : count_(count), make_(std::move(make)) {}
    explicit Samples(std::vector<float> values)
        : count_(values.size()), values_(std::move(values)), made_(true) {}
    const std::vector<float>& get();
    bool made() const;

   private:
    std::size_t count_;  // what the recipe promised; what it makes is cut or padded to it
    SampleMaker make_;
    std::vector<float> values_;
    bool made_ = false;
    mutable std::mutex mutex_;
  };

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultRate);
  // sampleCount samples that make() returns the first time they are asked for.
  AudioClip(std::string name, std::size_t sampleCount, int sampleRate, SampleMaker make);
  // A clip of that length with no samples yet (the windowed backend may load them).
  AudioClip(std::string name, double seconds);
  std::string_view kind() const override { return "audio clip"; }

  double duration() const { return duration_; }  // seconds
  int sampleRate() const { return sampleRate_; }
  // Works them out on the first call for a clip made from a recipe.
  const std::vector<float>& samples() const { return samples_->get(); }
  bool samplesMade() const { return samples_->made(); }
  // The samples as a handle that outlives the clip, for a device's loader thread.
  std::shared_ptr<Samples> sharedSamples() const { return samples_; }

  // The clip of a recipe, synthesised on first use.
  static std::unique_ptr<AudioClip> synthesise(std::string name, const SynthRecipe& recipe,
                                               int sampleRate = kDefaultRate);
  // The recipe's samples, at once.
  static std::vector<float> synthesiseSamples(const SynthRecipe& recipe, int sampleRate = kDefaultRate);

 private:
  std::shared_ptr<Samples> samples_;
  int sampleRate_;
  double duration_;
};

}  // namespace fw
