#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/media/material.hpp"

namespace fw {

struct Particle {
  Vec3 position{0.0f};  // world metres (or local to the system, see worldSpace)
  Vec3 velocity{0.0f};  // metres per second
  float age = 0.0f;       // seconds since it was emitted
  float lifetime = 1.0f;  // seconds it lives
  float size = 1.0f;      // metres across
  Color color;            // at its current age
  double born = 0.0;      // the system's clock when it was emitted, seconds
};

// Where new particles start and which way they fly.
enum class EmitterShape {
  Point,   // from the origin, along forward spread by angle
  Cone,    // from a disc of radius, along forward spread by angle
  Sphere,  // from inside a ball of radius, outward
  Box      // from inside boxSize, along forward
};

enum class ParticleStop { StopEmitting, StopEmittingAndClear };

// A simulated particle effect (rain, snow, coin sparkle, fireworks). It emits
// for `duration` seconds per cycle (for ever when looping) and ages its
// particles with scaled time in Update; the renderer draws particles() as
// camera-facing quads with `material`. It has stopped once it emits no more
// and no particle is alive. Its random draws come from its own generator,
// seeded from randomSeed, so effects never change the game's random draws.
//
// The flight of each particle is worked out only when someone looks at the
// particles (the renderer every frame it draws, a check): a run that draws
// nothing pays for the births and deaths alone. The flight is exact for
// constant gravity, however many frames it is worked out over.
class ParticleSystem : public Behaviour {
  FW_COMPONENT(ParticleSystem)

 public:
  double duration = 5.0;  // seconds of emission per cycle
  bool looping = true;
  bool playOnAwake = true;  // plays each time it becomes enabled and active
  float rateOverTime = 10.0f;  // particles per second while emitting
  int burst = 0;               // particles emitted at once at the start of every cycle
  float startLifetime = 5.0f;  // seconds
  float startSpeed = 5.0f;     // metres per second
  float startSize = 1.0f;      // metres
  float endSize = 1.0f;        // size at the end of life, as a factor of the start size
  Color startColor;
  float endAlpha = 1.0f;       // alpha at the end of life, as a factor of startColor's
  Vec3 gravity{0.0f};          // metres per second squared, world
  EmitterShape shape = EmitterShape::Cone;
  float angle = 25.0f;         // degrees, spread of Point and Cone
  float radius = 1.0f;         // metres, Cone and Sphere
  Vec3 boxSize{1.0f};          // metres, Box
  bool worldSpace = true;      // false: particles move with the object
  int maxParticles = 1000;
  std::uint32_t randomSeed = 1;
  Ref<Material> material;

  // Starts a new cycle from its beginning (a system that is playing keeps its particles).
  void play();
  void stop(ParticleStop how = ParticleStop::StopEmitting);
  void clear() {
    particles_.clear();
    first_ = 0;
    deathOrdered_ = true;
  }
  bool isEmitting() const { return emitting_; }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || particleCount() != 0; }
  bool isStopped() const { return !isPlaying(); }
  // Seconds into the current cycle.
  double cycleTime() const { return cycleTime_; }
  std::size_t particleCount() const { return particles_.size() - first_; }
  // The living particles, moved, sized and coloured for their age now.
  std::span<const Particle> particles() const;
  // Advances the simulation; Update calls it with the scaled frame time.
  void simulate(double seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void reflect(Reflection& r) override;

 private:
  void stopEmitting() { stop(); }
  void emit(int count);
  // Emits what the rate owes for the current cycle up to its time (capped at the duration).
  void emitByRate();
  Vec3 emissionOrigin() const;
  float uniform(float lo, float hi);
  // Lets go of the particles whose life is over by the clock.
  void removeDead();

  // The living particles are those from first_ on; the dead before them are let go of in bulk.
  mutable std::vector<Particle> particles_;
  std::size_t first_ = 0;
  double clock_ = 0.0;               // seconds simulated
  mutable double settledAt_ = -1.0;  // the clock when the flights were last worked out
  bool deathOrdered_ = true;         // each particle dies no sooner than the one before it
  bool emitting_ = false;
  double cycleTime_ = 0.0;
  int emittedThisCycle_ = 0;  // by the rate, bursts not counted
  std::uint32_t plays_ = 0;
  std::mt19937 random_{1};
};

}  // namespace fw
