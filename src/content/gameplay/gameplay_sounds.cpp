/*
 * Makes the scene's sounds from synthesised tones and hands out pointers to the clips, which the
 * asset library holds. gameplaySounds walks the table kClips, looks each row's name up in the
 * library and passes the row's function along to make the clip. Short sounds go to the synthesiser
 * as one tone; those with several tones are laid on a Score, which mixes them later. The door,
 * engine loop, tyre and brake sounds come from bus_sounds.
 */
#include "content/gameplay/gameplay_sounds.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/gameplay/bus_sounds.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/audio_clip.hpp"

namespace fareway {

namespace {

constexpr int kRate = fw::AudioClip::kDefaultRate;

// Tones laid one after another or over each other on a timeline. The clip
// it makes knows its length at once; the tones are mixed only when its
// samples are first asked for (a run without a sound device never does).
class Score {
 public:
  explicit Score(double seconds) : seconds_(seconds) {}
  Score& add(double at, const fw::SynthRecipe& recipe) {
    notes_.emplace_back(at, recipe);
    return *this;
  }
  std::unique_ptr<fw::AudioClip> clip(const std::string& name) {
    const auto length = static_cast<std::size_t>(seconds_ * kRate);
    // The notes are moved into the function that mixes them, so it can run long after the Score is
    // gone. This empties the Score: call clip once, after the last add.
    return std::make_unique<fw::AudioClip>(name, length, kRate, [length, notes = std::move(notes_)] {
      std::vector<float> samples(length, 0.0f);
      for (const auto& [at, recipe] : notes) {
        const std::vector<float> note = fw::AudioClip::synthesiseSamples(recipe, kRate);
        const auto start = static_cast<std::size_t>(at * kRate);
        // Overlapping notes add up, and whatever would run past the clip's end is cut off.
        for (std::size_t i = 0; i < note.size() && start + i < length; ++i) samples[start + i] += note[i];
      }
      // Sums can leave the range -1 to 1: up to three notes of a chime sound together at a gain of
      // 0.45 each.
      for (float& s : samples) s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
      return samples;
    });
  }

 private:
  double seconds_;
  std::vector<std::pair<double, fw::SynthRecipe>> notes_;  // start in seconds, tone
};

// Attack, seed and extra frequencies keep the recipe's defaults; callers set them on the result.
// Equal from and to hold the pitch steady.
fw::SynthRecipe tone(fw::Waveform wave, float from, float to, double seconds, float gain,
                     float release = 0.05f) {
  fw::SynthRecipe r;
  r.wave = wave;
  r.startHz = from;
  r.endHz = to;
  r.seconds = seconds;
  r.gain = gain;
  r.release = release;
  return r;
}

std::unique_ptr<fw::AudioClip> music(const std::string& name) {
  // Sixteen bars of a bright shuffle: bass on the beat, a chord stab off it.
  constexpr double kBeat = 0.375;
  const float bass[8] = {98.0f, 98.0f, 130.8f, 130.8f, 110.0f, 110.0f, 146.8f, 123.5f};
  const float chord[8] = {392.0f, 392.0f, 523.3f, 523.3f, 440.0f, 440.0f, 587.3f, 493.9f};
  // 64 beats of 0.375 s make 24 s, a whole number of bars, so the loop comes round on the beat.
  Score s(kBeat * 64);
  for (int beat = 0; beat < 64; ++beat) {
    // Four beats to a bar, and the eight-bar pattern plays twice: beat 37 is in bar 9, which takes
    // entry 1.
    const int bar = (beat / 4) % 8;
    s.add(beat * kBeat, tone(fw::Waveform::Triangle, bass[bar], bass[bar], kBeat * 0.9, 0.30f, 0.1f));
    if (beat % 2 == 1) {
      auto stab = tone(fw::Waveform::Square, chord[bar], chord[bar], kBeat * 0.4, 0.07f, 0.08f);
      // Factors 1.26 and 1.5 add a major third and a fifth above the root.
      stab.extraHz = {chord[bar] * 1.26f, chord[bar] * 1.5f};
      s.add(beat * kBeat, stab);
    }
  }
  return s.clip(name);
}

std::unique_ptr<fw::AudioClip> chime(const std::string& name, std::vector<float> notes) {
  // Notes start 0.45 s apart and last 1.1 s, so they ring into each other. Three notes give 2.15
  // s, and the last ends at 2.0 s.
  Score s(0.45 * static_cast<double>(notes.size()) + 0.8);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    auto bell = tone(fw::Waveform::Sine, notes[i], notes[i], 1.1, 0.45f, 0.9f);
    bell.extraHz = {notes[i] * 2.0f};
    s.add(0.45 * static_cast<double>(i), bell);
  }
  return s.clip(name);
}

std::unique_ptr<fw::AudioClip> engineVoice(const std::string& name) {
  Score s(2.4);
  // Five falling bursts turn the engine over, the last ending at 0.68 s. The rise from 0.75 s ends
  // at 1.25 s on 95 Hz, just where the falling tone takes over.
  for (int i = 0; i < 5; ++i) s.add(0.14 * i, tone(fw::Waveform::Sawtooth, 60.0f, 45.0f, 0.12, 0.35f, 0.04f));
  s.add(0.75, tone(fw::Waveform::Sawtooth, 40.0f, 95.0f, 0.5, 0.45f, 0.1f));
  s.add(1.25, tone(fw::Waveform::Sawtooth, 95.0f, 55.0f, 1.1, 0.35f, 0.4f));
  return s.clip(name);
}

std::unique_ptr<fw::AudioClip> click(const std::string& name) {
  return fw::AudioClip::synthesise(name, tone(fw::Waveform::Square, 1200.0f, 800.0f, 0.05, 0.3f, 0.03f));
}

std::unique_ptr<fw::AudioClip> horn(const std::string& name) {
  auto r = tone(fw::Waveform::Square, 311.0f, 311.0f, 0.8, 0.35f, 0.1f);
  r.extraHz = {370.0f};
  return fw::AudioClip::synthesise(name, r);
}

std::unique_ptr<fw::AudioClip> arrivedChime(const std::string& name) {
  return chime(name, {523.3f, 659.3f, 784.0f});
}

std::unique_ptr<fw::AudioClip> servicesChime(const std::string& name) {
  return chime(name, {784.0f, 659.3f, 523.3f, 659.3f});
}

std::unique_ptr<fw::AudioClip> coinCount(const std::string& name) {
  // The higher tone starts as the first ends, at 0.08 s, and is over at 0.26 s, inside the 0.3 s
  // clip.
  return Score(0.3)
      .add(0.0, tone(fw::Waveform::Square, 988.0f, 988.0f, 0.08, 0.25f, 0.02f))
      .add(0.08, tone(fw::Waveform::Square, 1319.0f, 1319.0f, 0.18, 0.25f, 0.1f))
      .clip(name);
}

std::unique_ptr<fw::AudioClip> trafficNoise(const std::string& name) {
  auto beep = tone(fw::Waveform::Square, 420.0f, 420.0f, 0.18, 0.3f, 0.03f);
  beep.extraHz = {525.0f};
  // Two equal beeps with 0.07 s of silence between them.
  return Score(0.5).add(0.0, beep).add(0.25, beep).clip(name);
}

std::unique_ptr<fw::AudioClip> thunder(const std::string& name) {
  auto r = tone(fw::Waveform::Noise, 0, 0, 2.2, 0.6f, 1.6f);
  r.attack = 0.02f;
  r.seed = 3;
  return fw::AudioClip::synthesise(name, r);
}

std::unique_ptr<fw::AudioClip> wind(const std::string& name) {
  auto r = tone(fw::Waveform::Noise, 0, 0, 3.0, 0.25f, 1.0f);
  r.attack = 0.8f;
  r.seed = 5;
  return fw::AudioClip::synthesise(name, r);
}

std::unique_ptr<fw::AudioClip> clockTick(const std::string& name) {
  return fw::AudioClip::synthesise(name, tone(fw::Waveform::Square, 1760.0f, 1320.0f, 0.04, 0.22f, 0.02f));
}

std::unique_ptr<fw::AudioClip> indicator(const std::string& name) {
  // A relay's click on and its softer click off, half a blink apart.
  auto on = tone(fw::Waveform::Noise, 0, 0, 0.018, 0.32f, 0.012f);
  on.attack = 0.001f;
  on.seed = 9;
  auto knock = tone(fw::Waveform::Square, 1800.0f, 900.0f, 0.02, 0.18f, 0.015f);
  knock.attack = 0.001f;
  // Copied after attack and seed are set, so the click off differs from the click on only in its
  // gain.
  auto off = on;
  off.gain = 0.2f;
  return Score(0.76).add(0.0, on).add(0.0, knock).add(0.38, off).clip(name);
}

// One clip of the scene: its asset name, the field it fills and the function that makes it.
struct ClipRecipe {
  const char* name;
  // A pointer to member, so that one loop can fill every field.
  fw::AudioClip* GameplaySounds::*slot;
  std::unique_ptr<fw::AudioClip> (*make)(const std::string& name);
};

// Names are the library's keys, so each row needs its own. A new sound needs a field in
// GameplaySounds and a row here; without the row its pointer stays null.
const ClipRecipe kClips[] = {
    {"GameMusic", &GameplaySounds::music, music},
    {"GameClick", &GameplaySounds::click, click},
    {"DoorOpen", &GameplaySounds::door, bus_sounds::doorOpen},
    {"BusHorn", &GameplaySounds::horn, horn},
    {"EngineVoice", &GameplaySounds::engineVoice, engineVoice},
    {"BusArrivedChime", &GameplaySounds::arrivedChime, arrivedChime},
    {"ServicesChime", &GameplaySounds::servicesChime, servicesChime},
    {"CoinCount", &GameplaySounds::coinCount, coinCount},
    {"TrafficNoise", &GameplaySounds::trafficNoise, trafficNoise},
    {"Thunder", &GameplaySounds::thunder, thunder},
    {"Wind", &GameplaySounds::wind, wind},
    {"EngineLoop", &GameplaySounds::engineLoop, bus_sounds::engineLoop},
    {"TyreScrub", &GameplaySounds::tyreScrub, bus_sounds::tyreScrub},
    {"BrakeHiss", &GameplaySounds::brakeHiss, bus_sounds::brakeHiss},
    {"DoorClose", &GameplaySounds::doorClose, bus_sounds::doorClose},
    {"ClockTick", &GameplaySounds::clockTick, clockTick},
    {"IndicatorTick", &GameplaySounds::indicator, indicator},
};

}  // namespace

GameplaySounds gameplaySounds(fw::AssetLibrary& lib) {
  GameplaySounds s;
  for (const ClipRecipe& r : kClips) {
    // The maker gets the same name the clip is filed under. Capturing the row by reference is
    // sound because the table lasts as long as the program.
    s.*r.slot = &lib.findOrAdd<fw::AudioClip>(r.name, [&r] { return r.make(r.name); });
  }
  return s;
}

}  // namespace fareway
