#pragma once

#include "engine/core/math.hpp"

namespace fw {

class Collider;
class Rigidbody;

// The nearest thing a ray met.
struct RaycastHit {
  Vec3 point{0.0f};               // world position of the hit, metres
  Vec3 normal{0.0f, 1.0f, 0.0f};  // unit surface normal at the hit, world
  float distance = 0.0f;          // metres from the ray's start
  Collider* collider = nullptr;   // the collider that was hit
  Rigidbody* rigidbody = nullptr; // its rigid body; null for a static collider
};

}  // namespace fw
