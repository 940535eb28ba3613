/*
 * Holds a sound's samples and synthesises them from recipes. The length is fixed at construction,
 * while a recipe's samples are worked out on the first get and then kept. Clip and loader threads
 * share one Samples object, whose mutex guards that first call.
 */
#include "engine/media/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace fw {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double waveAt(Waveform wave, double phase) {
  // Keeps the fraction of a turn: a phase of one and a half turns gives 0.5.
  const double cycle = phase / kTwoPi - std::floor(phase / kTwoPi);  // 0..1
  switch (wave) {
    case Waveform::Sine:
      return std::sin(phase);
    case Waveform::Square:
      return cycle < 0.5 ? 1.0 : -1.0;
    case Waveform::Triangle:
      // Rises from -1 to 1 over the first half and falls back over the second: 0.75 gives 0.
      return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    case Waveform::Sawtooth:
      return 2.0 * cycle - 1.0;
    case Waveform::Noise:
      break;
  }
  return 0.0;
}

}  // namespace

const std::vector<float>& AudioClip::Samples::get() {
  // Later callers wait here while the first one makes the samples. The returned reference stays
  // good after unlocking because values_ no longer changes once made_ is set.
  std::lock_guard lock(mutex_);
  if (!made_) {
    values_ = make_();
    // Keeps the samples in step with the duration, which was computed from count_.
    values_.resize(count_, 0.0f);
    make_ = nullptr;
    made_ = true;
  }
  return values_;
}

bool AudioClip::Samples::made() const {
  std::lock_guard lock(mutex_);
  return made_;
}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : Asset(std::move(name)),
      samples_(std::make_shared<Samples>(std::move(samples))),
      sampleRate_(std::max(sampleRate, 1)),
      duration_(static_cast<double>(samples_->get().size()) / static_cast<double>(sampleRate_)) {}

// Computes the duration from the promised count, so make is not called here.
AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, SampleMaker make)
    : Asset(std::move(name)),
      samples_(std::make_shared<Samples>(sampleCount, std::move(make))),
      sampleRate_(std::max(sampleRate, 1)),
      duration_(static_cast<double>(sampleCount) / static_cast<double>(sampleRate_)) {}

AudioClip::AudioClip(std::string name, double seconds)
    : Asset(std::move(name)),
      samples_(std::make_shared<Samples>(std::vector<float>{})),
      sampleRate_(kDefaultRate),
      duration_(std::max(seconds, 0.0)) {}

namespace {

// Shared by synthesise and synthesiseSamples so that promised and made counts agree: 0.5 s at
// 22050 gives 11025.
std::size_t sampleCountOf(const SynthRecipe& recipe, int rate) {
  return static_cast<std::size_t>(std::max(0.0, std::round(recipe.seconds * rate)));
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::synthesise(std::string name, const SynthRecipe& recipe, int sampleRate) {
  const int rate = std::max(sampleRate, 1);
  return std::make_unique<AudioClip>(std::move(name), sampleCountOf(recipe, rate), rate,
                                     [recipe, rate] { return synthesiseSamples(recipe, rate); });
}

std::vector<float> AudioClip::synthesiseSamples(const SynthRecipe& recipe, int sampleRate) {
  const int rate = std::max(sampleRate, 1);
  const std::size_t count = sampleCountOf(recipe, rate);
  std::vector<float> samples(count);
  std::mt19937 noise(recipe.seed);
  std::uniform_real_distribution<float> white(-1.0f, 1.0f);
  // One running phase per tone. Adding a step per sample keeps the wave continuous while the pitch
  // glides.
  std::vector<double> phases(1 + recipe.extraHz.size(), 0.0);
  // Split among the tones so their sum stays within the gain: 0.8 over three tones is about 0.267
  // each.
  const double gain = std::clamp(static_cast<double>(recipe.gain), 0.0, 1.0) / static_cast<double>(phases.size());
  const double length = static_cast<double>(count) / rate;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double glide = length > 0.0 ? t / length : 0.0;
    const double hz = recipe.startHz + (recipe.endHz - recipe.startHz) * glide;
    // Extra tones follow the glide in proportion: halfway from 440 to 880 Hz the ratio is 1.5, so
    // the chord keeps its intervals.
    const double ratio = recipe.startHz > 0.0f ? hz / recipe.startHz : 1.0;
    double value = 0.0;
    if (recipe.wave == Waveform::Noise) {
      // Cancels the division in gain, since noise is a single signal however many extra tones are
      // listed.
      value = white(noise) * static_cast<double>(phases.size());
    } else {
      for (std::size_t k = 0; k < phases.size(); ++k) {
        const double toneHz = k == 0 ? hz : recipe.extraHz[k - 1] * ratio;
        value += waveAt(recipe.wave, phases[k]);
        phases[k] += kTwoPi * toneHz / rate;
      }
    }
    double envelope = 1.0;
    if (recipe.attack > 0.0f) envelope = std::min(envelope, t / recipe.attack);
    // The smaller ramp wins where attack and release overlap. With a 0.05 s release, 0.025 s
    // before the end gives 0.5.
    if (recipe.release > 0.0f) envelope = std::min(envelope, (length - t) / recipe.release);
    samples[i] = static_cast<float>(std::clamp(value * gain * std::max(envelope, 0.0), -1.0, 1.0));
  }
  return samples;
}

}  // namespace fw
