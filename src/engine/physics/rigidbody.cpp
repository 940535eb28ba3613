/*
 * Connects a component to its Bullet body and to the physics world. Settings live in the
 * component's fields, while velocities, sleep state and pending forces live in the slot. The world
 * is looked up in OnEnable and stays remembered after OnDisable; until it is found, setters only
 * store their values.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/physics_world.hpp"

namespace fw {

Rigidbody::Rigidbody() : slot_(std::make_unique<BodySlot>()) {}

// A body still registered must leave the world before its slot is freed, or the world would keep a
// body that is gone.
Rigidbody::~Rigidbody() {
  if (world_ != nullptr && slot_->registered) world_->removeBody(*this);
}

void Rigidbody::setMass(float kg) {
  mass_ = kg;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

// Out-of-range values are pulled to the nearest end, so 1.5 is stored as 1. The world is not
// notified, unlike for mass.
void Rigidbody::setLinearDamping(float damping) { linearDamping_ = std::clamp(damping, 0.0f, 1.0f); }

void Rigidbody::setAngularDamping(float damping) { angularDamping_ = std::clamp(damping, 0.0f, 1.0f); }

void Rigidbody::setCollisionGroup(int group) {
  collisionGroup_ = group;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const { return toVec3(slot_->body->getLinearVelocity()); }

void Rigidbody::setVelocity(const Vec3& v) {
  slot_->body->setLinearVelocity(toBt(v));
  // Bullet does not move a sleeping body, so a new velocity has no effect until the body is woken.
  if (!isKinematic_) slot_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const { return toVec3(slot_->body->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(const Vec3& w) {
  slot_->body->setAngularVelocity(toBt(w));
  if (!isKinematic_) slot_->body->activate(true);
}

// Forces add up in the slot: two calls with 10 N the same way leave 20 N waiting.
void Rigidbody::addForce(const Vec3& force) { slot_->force += toBt(force); }

void Rigidbody::addTorque(const Vec3& torque) { slot_->torque += toBt(torque); }

// A centre set by hand wins over the one kept in the slot, until it is reset.
Vec3 Rigidbody::centerOfMass() const { return centerOfMass_ ? *centerOfMass_ : slot_->com; }

void Rigidbody::setCenterOfMass(const Vec3& local) { centerOfMass_ = local; }

void Rigidbody::resetCenterOfMass() { centerOfMass_.reset(); }

bool Rigidbody::isSleeping() const { return slot_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
  if (!isKinematic_) slot_->body->activate(true);
}

btRigidBody* Rigidbody::bulletBody() const { return slot_->body.get(); }

bool Rigidbody::inWorld() const { return slot_->registered; }

void Rigidbody::OnEnable() {
  // A lookup that found no world is tried again at the next enable.
  if (world_ == nullptr) world_ = runtime().module<PhysicsWorld>();
  if (world_ != nullptr) world_->addBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_ != nullptr) world_->removeBody(*this);
}

void Rigidbody::reflect(Reflection& r) {
  r.field("mass", mass_);
  r.field("isKinematic", isKinematic_);
  r.field("useGravity", useGravity_);
  r.field("linearDamping", linearDamping_);
  r.field("angularDamping", angularDamping_);
}

}  // namespace fw
