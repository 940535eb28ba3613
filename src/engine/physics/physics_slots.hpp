#pragma once

// The physics world's bookkeeping for each component; only the physics
// bridge's own sources see it.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"

namespace fw {

class Collider;
class GameObject;
class Rigidbody;

// What a Bullet object's user index says it is.
enum ObjectKind : int { ColliderObject = 1, BodyObject = 2 };

struct ColliderSlot {
  std::uint64_t serial = 0;   // registration order, fixed for the collider's life
  std::size_t watchIndex = 0; // its entry in the world's scan while registered
  bool registered = false;    // in the world's list (switched on)
  bool joined = false;        // placed: in its own Bullet object or in its body
  bool excluded = false;      // placed but left out (its data cannot make a shape; see the log)
  Rigidbody* owner = nullptr; // the body it moves with; null: static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and every trigger
  btTransform local = btTransform::getIdentity();  // with an owner: pose in the body's centre-of-mass frame
  // Transform writes seen: the chain count for a static collider, the count
  // below the owner's object for an attached one.
  std::uint64_t seenChain = 0;
  int childIndex = -1;        // with an owner: its place in the owner's compound
  Vec3 builtScale{1.0f};
  std::uint64_t builtRevision = 0;
  bool builtTrigger = false;
};

// A registered collider in the world's per-step scan. A still one (static,
// placed or left out) carries what it was placed with, so that the scan
// settles an unchanged one from this entry, the collider's own flags and its
// transform chain, without reaching for its slot.
struct ColliderWatch {
  Collider* collider = nullptr;
  const GameObject* object = nullptr;  // the collider's
  bool still = false;
  bool trigger = false;        // as placed
  std::uint64_t revision = 0;  // shape revision as placed
  std::uint64_t chain = 0;     // transform writes seen
  bool moving = false;         // a transform on its chain moved since it was watched
};

struct BodySlot {
  BodySlot() {
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &empty, inertia);
    body = std::make_unique<btRigidBody>(info);
  }

  std::uint64_t serial = 0;
  bool registered = false;
  bool inBullet = false;
  bool shapeDirty = true;
  bool configured = false;
  bool awake = true;  // awake after the last step
  btEmptyShape empty;  // the shape of a body with no colliders
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> children;  // compound child i is children[i]
  std::vector<Collider*> triggers;  // trigger colliders carried by the body
  std::uint64_t seenChain = 0;
  Vec3 scale{1.0f};                 // the object's world scale the shape was built for
  Vec3 com{0.0f};                   // centre of mass in the object's frame, metres
  std::optional<Vec3> comSetting;   // the Rigidbody's own centre of mass when built
  btVector3 inertia{1.0f, 1.0f, 1.0f};
  // As applied to Bullet.
  float mass = 1.0f;
  bool kinematic = false;
  int group = 0;
  bool gravity = true;
  float linearDamping = 0.0f;
  float angularDamping = 0.0f;
  // Velocities and centre of mass as the step under way began (contacts
  // report the impact, not what the solver left of it).
  btVector3 stepVelocity{0.0f, 0.0f, 0.0f};
  btVector3 stepAngularVelocity{0.0f, 0.0f, 0.0f};
  btVector3 stepCenter{0.0f, 0.0f, 0.0f};
  // Waiting for the next step: newtons and newton-metres, world.
  btVector3 force{0.0f, 0.0f, 0.0f};
  btVector3 torque{0.0f, 0.0f, 0.0f};
};

}  // namespace fw
