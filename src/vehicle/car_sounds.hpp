#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "vehicle/car_status.hpp"

namespace fw {

class AudioSource;
class CarController;

// How the car's sounds follow what it does.
struct CarSoundTuning {
  float idlePitch = 1.0f;    // the engine loop's pitch at idle revolutions (it is recorded at idle)
  float topPitch = 2.0f;     // its pitch at the top revolutions of a gear
  float loadPitch = 0.08f;   // pitch added at full throttle: an engine that pulls sounds harder
  float idleVolume = 0.3f;   // 0..1: the engine at idle
  float revVolume = 0.15f;   // 0..1 added at the top revolutions
  float loadVolume = 0.45f;  // 0..1 added at full throttle, so coasting is quieter than pulling
  float response = 0.12f;    // seconds: how quickly the loops follow (time constant)
  float stopFromKmh = 8.0f;  // km/h: a car that has gone this fast hisses its brakes when it stops
  float stoppedKmh = 0.8f;   // km/h: slower than this the car has stopped
  // Cornering as a share of the most the steering allows at speed (the
  // tuning's maxCorneringAccel): a hard turn is one near that limit.
  float scrubFrom = 0.65f;     // share at which the tyres start to scrub
  float scrubFull = 0.95f;     // share at which they are at their loudest
  float scrubFromKmh = 15.0f;  // km/h: slower than this the tyres are quiet however hard the turn
  float scrubVolume = 0.55f;   // 0..1: the tyres at their loudest

  void reflect(Reflection& r);
};

// The engine loop's pitch and volume (0..1) for the car's status, its
// gearbox revolving from idleRpm to maxRpm; silent with the engine off.
struct EngineVoice {
  float pitch = 1.0f;
  float volume = 0.0f;
};
EngineVoice engineVoice(const CarStatus& status, float idleRpm, float maxRpm, const CarSoundTuning& tuning);
// The tyres' scrub, 0..1 of its loudest: a hard turn at speed (up to
// maxCorneringAccel, m/s^2), or tyres sliding.
float tyreScrub(const CarStatus& status, float maxCorneringAccel, const CarSoundTuning& tuning);

// The car's own sounds, from its controller's status every frame: the
// engine's loop, higher with its revolutions and louder with its load
// (quiet at idle, loud pulling, quieter coasting), fading out when the engine
// is killed; the air brakes' hiss, once each time the car comes to a stop
// from speed; the tyres scrubbing on a hard turn at speed. The loops glide
// to their pitch and volume rather than jump. Disabled, it silences them.
class CarSounds : public Behaviour {
  FW_COMPONENT(CarSounds)

 public:
  // The car heard; when empty, the car controller on this object.
  Ref<CarController> car;
  Ref<AudioSource> engine;  // looping engine clip, recorded at idle
  Ref<AudioSource> tyres;   // looping tyre scrub
  Ref<AudioSource> brakes;  // the brakes' hiss, played from the start at each stop
  CarSoundTuning tuning;

  void OnDisable() override;
  void Update() override;
  void reflect(Reflection& r) override;

 private:
  // Eases the loop toward volume and pitch over dt seconds: it starts once
  // it is to be heard and stops once it has faded out.
  void follow(AudioSource& loop, float volume, float pitch, float dt) const;

  bool armed_ = false;  // the car has gone fast enough since it last stopped for a hiss
};

}  // namespace fw
