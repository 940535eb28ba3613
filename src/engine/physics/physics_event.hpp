#pragma once

#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {

class Collider;
class Rigidbody;

// A trigger overlap or a contact that began or ended in one Bullet step,
// waiting to be delivered. Side a is the collider registered first.
struct PhysicsEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  std::uint64_t tick = 0;  // Bullet step it happened in
  std::uint64_t serialA = 0;
  std::uint64_t serialB = 0;
  Ref<Collider> a;
  Ref<Collider> b;
  Ref<Rigidbody> bodyA;
  Ref<Rigidbody> bodyB;
  Vec3 point{0.0f};             // world, metres
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit, pointing from b toward a
  Vec3 relativeVelocity{0.0f};  // a's velocity minus b's at the point, m/s

  bool operator<(const PhysicsEvent& o) const {
    if (tick != o.tick) return tick < o.tick;
    if (kind != o.kind) return kind < o.kind;
    if (serialA != o.serialA) return serialA < o.serialA;
    return serialB < o.serialB;
  }
};

}  // namespace fw
