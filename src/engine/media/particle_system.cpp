/*
 * Runs a particle effect on its own clock. simulate() advances that clock in small steps, drops
 * the dead and emits by rate and burst, while particles() works out positions, sizes and colours
 * only when asked. Births are appended at the back, and deaths in order merely move first_
 * forward, so the living are the tail of the vector. Enabling joins the RenderWorld if the runtime
 * has one; disabling leaves it and clears the effect.
 */
#include "engine/media/particle_system.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/render_world.hpp"

namespace fw {

namespace {

// A single step never moves particles further than this, so that a long
// frame (a debugger pause, a slow load) cannot teleport an effect.
constexpr double kMaxStep = 0.1;

}  // namespace

void ParticleSystem::play() {
  // A call while already emitting restarts the cycle but lets the random sequence run on. With
  // randomSeed 1 the first start seeds with 1 and the second with 1 + 0x9E3779B9, wrapping in 32
  // bits.
  if (!emitting_) {
    // Each play draws a fresh but repeatable sequence.
    random_.seed(randomSeed + 0x9E3779B9u * plays_);
    ++plays_;
  }
  emitting_ = true;
  cycleTime_ = 0.0;
  emittedThisCycle_ = 0;
  emit(burst);
}

void ParticleSystem::stop(ParticleStop how) {
  emitting_ = false;
  if (how == ParticleStop::StopEmittingAndClear) clear();
}

float ParticleSystem::uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random_);
}

Vec3 ParticleSystem::emissionOrigin() const { return worldSpace ? transform().position() : Vec3(0.0f); }

void ParticleSystem::emit(int count) {
  if (count <= 0) return;
  // World-space particles take the transform once, at birth, and fly on without it. Local ones
  // start unrotated around zero, in the object's own frame.
  const Quat rot = worldSpace ? transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
  const Vec3 origin = emissionOrigin();
  const float spread = glm::radians(std::clamp(angle, 0.0f, 180.0f));
  // Particles beyond maxParticles are dropped, not queued: emitByRate() counts them as emitted all
  // the same.
  for (int n = 0; n < count && static_cast<int>(particleCount()) < maxParticles; ++n) {
    Vec3 start(0.0f);
    Vec3 dir(0.0f, 0.0f, 1.0f);
    const float turn = uniform(0.0f, 2.0f * std::numbers::pi_v<float>);
    switch (shape) {
      case EmitterShape::Point:
      case EmitterShape::Cone: {
        if (shape == EmitterShape::Cone) {
          // The square root spreads starts evenly over the disc's area: a draw of 0.25 gives half
          // the radius, which encloses a quarter of the area.
          const float r = radius * std::sqrt(uniform(0.0f, 1.0f));
          start = Vec3(std::cos(turn) * r, std::sin(turn) * r, 0.0f);
        }
        // Uniform over the spherical cap of the spread.
        const float cosTilt = 1.0f - uniform(0.0f, 1.0f) * (1.0f - std::cos(spread));
        const float sinTilt = std::sqrt(std::max(0.0f, 1.0f - cosTilt * cosTilt));
        dir = Vec3(std::cos(turn) * sinTilt, std::sin(turn) * sinTilt, cosTilt);
        break;
      }
      case EmitterShape::Sphere: {
        const float z = uniform(-1.0f, 1.0f);
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = Vec3(std::cos(turn) * s, std::sin(turn) * s, z);
        // The cube root does the same for a ball's volume: a draw of 0.125 gives half the radius.
        start = dir * (radius * std::cbrt(uniform(0.0f, 1.0f)));
        break;
      }
      case EmitterShape::Box:
        start = Vec3(uniform(-0.5f, 0.5f) * boxSize.x, uniform(-0.5f, 0.5f) * boxSize.y,
                     uniform(-0.5f, 0.5f) * boxSize.z);
        break;
    }
    Particle p;
    p.position = origin + rot * start;
    p.velocity = rot * dir * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    p.born = clock_;
    // A particle due to die before its predecessor ends the cheap removal from the front. If the
    // last one ends at 5 s and a new one, born at 1 s, lives 2 s, it ends at 3 s and the flag
    // falls.
    if (particleCount() != 0) {
      const Particle& last = particles_.back();
      deathOrdered_ = deathOrdered_ && last.born + last.lifetime <= p.born + p.lifetime;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::simulate(double seconds) {
  while (seconds > 0.0) {
    const double step = std::min(seconds, kMaxStep);
    seconds -= step;
    clock_ += step;
    // The dead go before anything is emitted, so their places under maxParticles are free again in
    // the same step.
    removeDead();

    // The clock has already moved, so particles still age and die after emission stops.
    if (!emitting_) continue;
    cycleTime_ += step;
    emitByRate();
    // The ending cycle has been paid in full before the wrap resets its count. With duration 5,
    // rate 100 and a cycle time of 5.04, the first call brings the total to 500, and after the
    // burst the second emits 4 for the remaining 0.04 s.
    if (cycleTime_ < duration) continue;
    if (looping && duration > 0.0) {
      cycleTime_ = std::fmod(cycleTime_, duration);
      emittedThisCycle_ = 0;
      emit(burst);
      emitByRate();
    } else {
      emitting_ = false;
    }
  }
}

void ParticleSystem::removeDead() {
  const auto dead = [this](const Particle& p) { return clock_ - p.born >= static_cast<double>(p.lifetime); };
  if (deathOrdered_) {
    // The dead are the first few: they are passed over, and let go of once they are half the list.
    while (first_ < particles_.size() && dead(particles_[first_])) ++first_;
    // Waiting until half the list is dead means an erase never moves more particles than it
    // removes: with 10 entries, 4 dead are kept and 5 are erased.
    if (first_ * 2 < particles_.size()) return;
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
  } else {
    // Entries passed over while the order still held go first, then the rest are scanned one by
    // one. The flag stays down until the list is empty.
    particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(first_));
    std::erase_if(particles_, dead);
  }
  first_ = 0;
  if (particles_.empty()) deathOrdered_ = true;
}

std::span<const Particle> ParticleSystem::particles() const {
  const std::span<Particle> living(particles_.begin() + static_cast<std::ptrdiff_t>(first_),
                                   particles_.end());
  // Particles born since the last look at this same clock need no work, as emit() gave them their
  // starting state.
  if (settledAt_ == clock_) return living;
  settledAt_ = clock_;
  // Gravity is given in world terms, so for local particles it is turned into the object's frame.
  const Vec3 pull = worldSpace ? gravity : glm::inverse(transform().rotation()) * gravity;
  for (Particle& p : living) {
    const auto age = static_cast<float>(clock_ - p.born);
    const float dt = age - p.age;
    p.age = age;
    // Position must be moved before velocity, since the formula needs the speed at the start of
    // the interval. From 10 m/s up with gravity -10, one look after 1 s gives 5 m, and two looks
    // half a second apart give 3.75 + 1.25, the same.
    p.position += p.velocity * dt + pull * (0.5f * dt * dt);
    p.velocity += pull * dt;
    const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // With startSize 2 and endSize 0.5, the size at half life is 1.5. The start values are read
    // now, so changing them alters living particles too.
    p.size = startSize * (1.0f + (endSize - 1.0f) * life);
    p.color = startColor;
    p.color.a = startColor.a * (1.0f + (endAlpha - 1.0f) * life);
  }
  return living;
}

void ParticleSystem::emitByRate() {
  // Counted from the cycle's start, so that frame times never add up to one particle too few.
  const double until = std::min(cycleTime_, std::max(duration, 0.0));
  // The small addition lets a product that rounding left just under a whole number, such as
  // 2.9999999, count as 3.
  const auto owed = static_cast<int>(std::floor(until * std::max(rateOverTime, 0.0f) + 1e-6));
  if (owed > emittedThisCycle_) {
    emit(owed - emittedThisCycle_);
    emittedThisCycle_ = owed;
  }
}

void ParticleSystem::OnEnable() {
  if (auto* world = runtime().module<RenderWorld>()) world->add(*this);
  if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
  if (auto* world = runtime().module<RenderWorld>()) world->remove(*this);
  stop(ParticleStop::StopEmittingAndClear);
}

void ParticleSystem::Update() { simulate(time().deltaTime()); }

void ParticleSystem::reflect(Reflection& r) {
  r.field("duration", duration);
  r.field("looping", looping);
  r.field("playOnAwake", playOnAwake);
  r.field("rateOverTime", rateOverTime);
  r.field("burst", burst);
  r.field("startLifetime", startLifetime);
  r.field("startSpeed", startSpeed);
  r.field("startSize", startSize);
  r.field("startColor", startColor);
  r.field("maxParticles", maxParticles);
  r.operation("play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::play));
  // A pointer to stop() would not carry its default argument, hence the wrapper.
  r.operation("stop", &ParticleSystem::stopEmitting);
}

}  // namespace fw
