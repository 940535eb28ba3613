#pragma once

#include "engine/core/math.hpp"
#include "engine/physics/collider.hpp"

namespace fw {

class GameObject;
class Rigidbody;

// What OnCollisionEnter receives: the other side of a contact that has just
// begun, as seen from the object being called.
struct Collision {
  Collider& collider;              // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's rigid body; null for a static collider
  Vec3 point{0.0f};                // world contact point, metres (the deepest one of the pair)
  Vec3 normal{0.0f, 1.0f, 0.0f};   // unit contact normal, pointing from the other collider toward this object
  Vec3 relativeVelocity{0.0f};     // this side's velocity minus the other's at the contact, m/s

  GameObject& gameObject() const { return collider.gameObject(); }
  Transform& transform() const { return collider.transform(); }
};

}  // namespace fw
