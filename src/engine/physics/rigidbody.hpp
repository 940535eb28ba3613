#pragma once

#include <memory>
#include <optional>

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/collision_group.hpp"

class btRigidBody;

namespace fw {

class PhysicsWorld;
struct BodySlot;

// A body the physics world moves. Its shape is the compound of the Collider
// components on its object and on descendants that have no Rigidbody of their
// own. A dynamic body writes its pose back to the object's transform after
// every step; a kinematic body follows its transform (the transform is the
// truth, and its motion between steps gives the body its velocity). Writing
// the world pose of the object moves the body before the next step.
//
// In the physics world while enabled on an object active in hierarchy, like a
// collider. The Bullet body exists for the component's whole life, so
// bulletBody() may be kept (by a vehicle, for instance).
class Rigidbody : public Behaviour {
  FW_COMPONENT(Rigidbody)
 public:
  bool receivesFrameUpdates() const override { return false; }
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; at least 1e-3.
  float mass() const { return mass_; }
  void setMass(float kg);
  // Switchable at any time, also from inside a trigger or collision callback;
  // either switch starts the body at rest.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use) { useGravity_ = use; }
  // Fraction of the velocity lost per second, 0..1.
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);
  // Collision group of the body's colliders (CollisionGroup::Dynamic, or
  // CollisionGroup::Vehicle for a raycast vehicle's chassis).
  int collisionGroup() const { return collisionGroup_; }
  void setCollisionGroup(int group);

  // Metres per second, world.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // Radians per second, world.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Newtons, world, at the centre of mass: acts during the next physics step
  // only (for a steady force, add it on every PhysicsWorld::substep()).
  void addForce(const Vec3& force);
  // Newton-metres, world: acts during the next physics step only.
  void addTorque(const Vec3& torque);

  // Centre of mass in the object's frame, metres (unscaled). By default the
  // volume-weighted centre of the body's colliders.
  Vec3 centerOfMass() const;
  void setCenterOfMass(const Vec3& local);
  void resetCenterOfMass();

  bool isSleeping() const;
  void wakeUp();

  // The Bullet body: its pose is the centre-of-mass frame.
  btRigidBody* bulletBody() const;
  // Switched on in a scene that has a physics world (Bullet sees it from the next step or query on).
  bool inWorld() const;

  void OnEnable() final;
  void OnDisable() final;
  void reflect(Reflection& r) override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  float mass_ = 1.0f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  int collisionGroup_ = CollisionGroup::Dynamic;
  std::optional<Vec3> centerOfMass_;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<BodySlot> slot_;  // Bullet body and the world's bookkeeping
};

}  // namespace fw
