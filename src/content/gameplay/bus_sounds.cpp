#include "content/gameplay/bus_sounds.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/media/audio_clip.hpp"

namespace fareway::bus_sounds {

namespace {

constexpr int kRate = fw::AudioClip::kDefaultRate;
constexpr double kTwoPi = 6.283185307179586;

std::vector<float> samples(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(seconds * kRate));
}
double at(std::size_t i) { return static_cast<double>(i) / kRate; }

std::vector<float> whiteNoise(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> white(-1.0f, 1.0f);
  std::vector<float> out(count);
  for (float& s : out) s = white(random);
  return out;
}

// A one-pole low-pass filter: enough to colour noise into rumble or hiss.
class LowPass {
 public:
  explicit LowPass(double hz) : a_(1.0 - std::exp(-kTwoPi * hz / kRate)) {}
  double operator()(double x) { return y_ += a_ * (x - y_); }

 private:
  double a_;
  double y_ = 0.0;
};

// Noise between two corner frequencies, falling off twice as steeply above
// the upper one (little is left for a raised pitch to fold back). For a loop
// the filters run over the samples twice, so the end flows into the start.
std::vector<float> bandNoise(std::size_t count, std::uint32_t seed, double lowHz, double highHz, bool loop) {
  const std::vector<float> white = whiteNoise(count, seed);
  LowPass below(highHz);
  LowPass belowAgain(highHz);
  LowPass rumble(lowHz);
  std::vector<float> out(count);
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t i = 0; i < count; ++i) {
      const double band = belowAgain(below(white[i]));
      out[i] = static_cast<float>(band - rumble(band));
    }
  }
  return out;
}

// 0 before start, rising over attack seconds, then falling by e every decay seconds.
double envelope(double t, double start, double attack, double decay) {
  if (t < start) return 0.0;
  const double since = t - start;
  if (since < attack) return since / attack;
  return std::exp(-(since - attack) / decay);
}

// The clip of that many seconds that fill writes, scaled to that peak: it knows
// its length at once and is written only when its samples are first asked for
// (a run without a sound device never does).
std::unique_ptr<fw::AudioClip> later(const std::string& name, double seconds, float peak,
                                     void (*fill)(std::vector<float>& s)) {
  const std::size_t count = samples(seconds).size();
  return std::make_unique<fw::AudioClip>(name, count, kRate, [seconds, peak, fill] {
    std::vector<float> s = samples(seconds);
    fill(s);
    float most = 0.0f;
    for (float v : s) most = std::max(most, std::fabs(v));
    if (most > 0.0f) {
      for (float& v : s) v *= peak / most;
    }
    return s;
  });
}

}  // namespace

std::unique_ptr<fw::AudioClip> engineLoop(const std::string& name) {
  return later(name, 1.0, 0.7f, [](std::vector<float>& s) {
    // Sixty firings a second, each a pulse rich in low harmonics with a burst
    // of combustion noise; every second firing a little weaker (a thirty-hertz
    // undertone), which gives the idle its lope. The firing tone stays the
    // strongest, so the loop's pitch is heard as the engine's speed.
    constexpr double kFiringHz = 60.0;
    constexpr float kHarmonics[] = {1.0f, 0.5f, 0.38f, 0.28f, 0.2f, 0.14f, 0.1f, 0.07f};
    const std::vector<float> combustion = bandNoise(s.size(), 11, 150.0, 1400.0, true);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      double v = 0.3 * std::sin(kTwoPi * kFiringHz * 0.5 * t);
      for (std::size_t k = 0; k < std::size(kHarmonics); ++k) {
        v += kHarmonics[k] *
             std::sin(kTwoPi * kFiringHz * static_cast<double>(k + 1) * t + 0.7 * static_cast<double>(k));
      }
      const double sinceFiring = std::fmod(t * kFiringHz, 1.0);
      v += 1.6 * combustion[i] * std::exp(-sinceFiring * 6.0);
      s[i] = static_cast<float>(v);
    }
  });
}

std::unique_ptr<fw::AudioClip> tyreScrub(const std::string& name) {
  return later(name, 1.0, 0.6f, [](std::vector<float>& s) {
    // Rubber dragged sideways: a band of noise with a squeal in it that
    // wavers six times a second.
    const std::vector<float> scrub = bandNoise(s.size(), 13, 700.0, 2600.0, true);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double squeal = std::sin(kTwoPi * 1150.0 * t + 5.0 * std::sin(kTwoPi * 6.0 * t));
      const double chatter = 0.8 + 0.2 * std::sin(kTwoPi * 9.0 * t);
      s[i] = static_cast<float>((2.0 * scrub[i] + 0.25 * squeal) * chatter);
    }
  });
}

std::unique_ptr<fw::AudioClip> brakeHiss(const std::string& name) {
  return later(name, 1.3, 0.6f, [](std::vector<float>& s) {
    // A short chuff of the valve, then compressed air rushing out and dying away.
    const std::vector<float> chuff = bandNoise(s.size(), 17, 80.0, 700.0, false);
    const std::vector<float> air = bandNoise(s.size(), 19, 2200.0, 7000.0, false);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double release = std::min(1.0, (1.3 - t) / 0.1);
      s[i] = static_cast<float>(
          (2.5 * chuff[i] * envelope(t, 0.0, 0.004, 0.03) + air[i] * envelope(t, 0.02, 0.03, 0.35)) *
          release);
    }
  });
}

std::unique_ptr<fw::AudioClip> doorOpen(const std::string& name) {
  return later(name, 1.0, 0.7f, [](std::vector<float>& s) {
    // The valve clicks, air hisses into the door engine, the leaves rumble
    // aside for half a second and knock against their stop.
    const std::vector<float> click = bandNoise(s.size(), 23, 1500.0, 6000.0, false);
    const std::vector<float> air = bandNoise(s.size(), 29, 1800.0, 6500.0, false);
    const std::vector<float> rumble = bandNoise(s.size(), 31, 60.0, 380.0, false);
    constexpr double kStop = 0.5;  // seconds: the leaves reach their stop
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double moving =
          t > 0.06 && t < kStop ? std::sin(kTwoPi * 0.5 * (t - 0.06) / (kStop - 0.06)) : 0.0;
      const double knock =
          std::sin(kTwoPi * (80.0 - 50.0 * std::min(t - kStop, 0.15)) * std::max(t - kStop, 0.0));
      const double v = 1.2 * click[i] * envelope(t, 0.0, 0.001, 0.008) +
                       0.5 * air[i] * envelope(t, 0.01, 0.02, 0.18) + 1.4 * rumble[i] * moving +
                       0.9 * knock * envelope(t, kStop, 0.002, 0.06) +
                       0.8 * click[i] * envelope(t, kStop, 0.001, 0.01);
      const double release = std::min(1.0, (1.0 - t) / 0.05);
      s[i] = static_cast<float>(v * release);
    }
  });
}

std::unique_ptr<fw::AudioClip> doorClose(const std::string& name) {
  return later(name, 1.0, 0.7f, [](std::vector<float>& s) {
    const std::vector<float> air = bandNoise(s.size(), 37, 1800.0, 6500.0, false);
    const std::vector<float> rumble = bandNoise(s.size(), 41, 60.0, 380.0, false);
    constexpr double kShut = 0.45;  // seconds: the leaves meet
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = at(i);
      const double moving = t < kShut ? std::sin(kTwoPi * 0.5 * t / kShut) : 0.0;
      const double since = std::max(t - kShut, 0.0);
      const double thud = std::sin(kTwoPi * (65.0 - 40.0 * std::min(since, 0.12)) * since);
      const double v = 1.4 * rumble[i] * moving + 1.1 * thud * envelope(t, kShut, 0.002, 0.07) +
                       0.6 * rumble[i] * envelope(t, kShut, 0.001, 0.03) +
                       0.45 * air[i] * envelope(t, kShut + 0.05, 0.02, 0.15);
      const double release = std::min(1.0, (1.0 - t) / 0.05);
      s[i] = static_cast<float>(v * release);
    }
  });
}

}  // namespace fareway::bus_sounds
