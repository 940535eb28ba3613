#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"

class btCollisionShape;

namespace fw {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

// A collision shape on an object. It belongs to the nearest enabled
// Rigidbody on its own object or above it (the body's shape is the compound
// of all its colliders); with none it is static. A trigger collider takes
// part in no contact: it reports colliders entering and leaving its exact
// shape (OnTriggerEnter/OnTriggerExit on the behaviours of both objects and
// of their rigid bodies' objects).
//
// The collider is in the physics world while it is enabled on an object that
// is active in hierarchy; switching it off takes it out without exit events,
// switching it on puts it back (an overlap then enters again). Size and
// offset are in the object's local, scaled space.
class Collider : public Behaviour {
 public:
  bool receivesFrameUpdates() const override { return false; }
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger) { isTrigger_ = trigger; }
  // A static collider that only line-of-sight queries see (a ray or sphere
  // with CollisionMask::Sight): nothing collides with it, no wheel stands on
  // it and it reports no triggers. Read when the collider joins the world;
  // under a rigid body the flag is ignored.
  bool isSightOnly() const { return isSightOnly_; }
  void setSightOnly(bool sightOnly) { isSightOnly_ = sightOnly; }
  // A static collider that only queries meet, wheel rays among them: a
  // surface for wheels that no body's shape ever reaches (a pavement under a
  // bus's high floor). Nothing collides with it and it reports no triggers,
  // so the world spends nothing on it between queries. Read when the
  // collider joins the world; under a rigid body the flag is ignored.
  bool isQueriesOnly() const { return isQueriesOnly_; }
  void setQueriesOnly(bool queriesOnly) { isQueriesOnly_ = queriesOnly; }
  // Shape centre in the object's local space.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& center);

  // The rigid body this collider moves with; null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Switched on in a scene that has a physics world. Bullet sees it from the
  // next step or query on.
  bool inWorld() const;

  void OnEnable() final;
  void OnDisable() final;
  void reflect(Reflection& r) override;

  // The Bullet shape for the object's world scale; null with a reason when
  // the collider's data cannot make one.
  virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale, std::string& error) const = 0;
  // Whether this kind of shape may move with a rigid body (triangle meshes may not).
  virtual bool movable() const { return true; }
  // What the shape is called where the log says why it cannot move or be a trigger.
  virtual const char* shapeKind() const { return "a shape"; }
  // Grows whenever the shape's own parameters change.
  std::uint64_t shapeRevision() const { return shapeRevision_; }

 protected:
  void shapeChanged() { ++shapeRevision_; }

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  bool isTrigger_ = false;
  bool isSightOnly_ = false;
  bool isQueriesOnly_ = false;
  Vec3 center_{0.0f};
  std::uint64_t shapeRevision_ = 0;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<ColliderSlot> slot_;  // the world's bookkeeping while registered
};

}  // namespace fw
