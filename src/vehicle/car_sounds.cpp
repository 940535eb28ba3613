/*
 * Turns the car's status into sound: an engine loop, a tyre loop and a single brake sound on
 * coming to a stop. engineVoice and tyreScrub work out targets from the status alone, and follow
 * eases a loop towards them, starting and stopping it as needed. Update runs this chain every
 * frame; only the loops' own volume and pitch and armed_ carry over between frames.
 */
#include "vehicle/car_sounds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_source.hpp"
#include "vehicle/car_controller.hpp"

namespace fw {

namespace {

constexpr float kSilent = 0.005f;      // a loop eased below this volume is stopped
constexpr float kTopScrubKmh = 80.0f;  // km/h at which the tyres' scrub is at its highest pitch

// How far value lies between the bounds, held to 0..1: 50 between 40 and 80 gives 0.25. Bounds
// that are equal or reversed make a switch at to, which avoids dividing by zero.
float share(float value, float from, float to) {
  return to > from ? std::clamp((value - from) / (to - from), 0.0f, 1.0f) : (value >= to ? 1.0f : 0.0f);
}

}  // namespace

void CarSoundTuning::reflect(Reflection& r) {
  r.field("idlePitch", idlePitch);
  r.field("topPitch", topPitch);
  r.field("loadPitch", loadPitch);
  r.field("idleVolume", idleVolume);
  r.field("revVolume", revVolume);
  r.field("loadVolume", loadVolume);
  r.field("response", response);
  r.field("stopFromKmh", stopFromKmh);
  r.field("stoppedKmh", stoppedKmh);
  r.field("scrubFrom", scrubFrom);
  r.field("scrubFull", scrubFull);
  r.field("scrubFromKmh", scrubFromKmh);
  r.field("scrubVolume", scrubVolume);
}

EngineVoice engineVoice(const CarStatus& status, float idleRpm, float maxRpm, const CarSoundTuning& tuning) {
  EngineVoice v;
  const float revs = share(status.engineRpm, idleRpm, maxRpm);
  const float load = std::clamp(status.throttle, 0.0f, 1.0f);
  v.pitch = tuning.idlePitch + (tuning.topPitch - tuning.idlePitch) * revs + tuning.loadPitch * load;
  // The gearbox reports no revolutions with the engine off.
  if (status.engineRpm > 0.0f) {
    v.volume = std::clamp(tuning.idleVolume + tuning.revVolume * revs + tuning.loadVolume * load, 0.0f, 1.0f);
  }
  return v;
}

float tyreScrub(const CarStatus& status, float maxCorneringAccel, const CarSoundTuning& tuning) {
  if (status.wheelsOnGround == 0 || std::fabs(status.speedKmh) < tuning.scrubFromKmh) return 0.0f;
  const float turn = share(std::fabs(status.lateralAccel), tuning.scrubFrom * maxCorneringAccel,
                           tuning.scrubFull * maxCorneringAccel);
  // The larger of the two, not their sum, keeps the result within 0..1 and lets wheelspin on a
  // straight be heard.
  return std::max(turn, std::clamp(status.wheelSlip, 0.0f, 1.0f));
}

void CarSounds::follow(AudioSource& loop, float volume, float pitch, float dt) const {
  const bool playing = loop.isPlaying();
  if (!playing && volume < kSilent) return;
  if (!playing) {
    // A loop that starts rises from silence at its pitch of the moment.
    loop.setVolume(0.0f);
    loop.setPitch(pitch);
    loop.loop = true;
    loop.play();
  }
  // The exponential makes the easing independent of the frame rate: with a response of 0.2 s, one
  // frame of 0.02 s covers about 9.5 % of the gap, as do two of 0.01 s.
  const float ease = tuning.response > 0.0f ? 1.0f - std::exp(-dt / tuning.response) : 1.0f;
  loop.setVolume(loop.volume() + (volume - loop.volume()) * ease);
  loop.setPitch(loop.pitch() + (pitch - loop.pitch()) * ease);
  // Both must be quiet: a loop just started is still near zero while its target is loud, and a
  // fading one has to finish its fade.
  if (volume < kSilent && loop.volume() < kSilent) loop.stop();
}

void CarSounds::Update() {
  if (!car) car.reset(gameObject().getComponent<CarController>());
  const CarController* c = car.get();
  if (c == nullptr) return;
  const CarStatus& status = c->status();
  const auto dt = static_cast<float>(runtime().time().deltaTime());

  if (AudioSource* e = engine.get()) {
    EngineVoice v = engineVoice(status, c->tuning.idleRpm, c->tuning.maxRpm, tuning);
    // The status changes only in physics steps; the flag starts the fade in this very frame.
    if (!c->engineRunning) v.volume = 0.0f;
    follow(*e, v.volume, v.pitch, dt);
  }
  if (AudioSource* t = tyres.get()) {
    const float pitch = 0.9f + 0.3f * std::min(std::fabs(status.speedKmh) / kTopScrubKmh, 1.0f);
    follow(*t, tuning.scrubVolume * tyreScrub(status, c->tuning.maxCorneringAccel, tuning), pitch, dt);
  }

  const float speed = std::fabs(status.speedKmh);
  // Two thresholds give one sound per stop: with 10 and 1 km/h, a car creeping between 0 and 5
  // after stopping stays quiet until it has reached 10 again.
  if (speed >= tuning.stopFromKmh) {
    armed_ = true;
  } else if (armed_ && speed < tuning.stoppedKmh) {
    armed_ = false;
    if (AudioSource* b = brakes.get()) b->play();
  }
}

void CarSounds::OnDisable() {
  if (AudioSource* e = engine.get()) e->stop();
  if (AudioSource* t = tyres.get()) t->stop();
}

void CarSounds::reflect(Reflection& r) {
  r.field("car", car);
  r.field("engine", engine);
  r.field("tyres", tyres);
  r.field("brakes", brakes);
  r.field("tuning", tuning);
}

}  // namespace fw
