/*
 * Ties a collider's enabled state to the physics world: OnEnable adds it, OnDisable removes it,
 * and the destructor removes one still registered. The slot created with the collider holds the
 * state that the queries here read.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fw {

Collider::Collider() : slot_(std::make_unique<ColliderSlot>()) {}

Collider::~Collider() {
  if (world_ != nullptr && slot_->registered) world_->removeCollider(*this);
}

void Collider::setCenter(const Vec3& center) {
  center_ = center;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once joined, the slot's recorded owner answers; until then the body is looked up from the
  // hierarchy.
  if (slot_->joined) return slot_->owner;
  return PhysicsWorld::bodyAbove(*this);
}

bool Collider::inWorld() const { return slot_->registered; }

void Collider::OnEnable() {
  // Looked up on first enable and then kept; while there is no physics world, each later enable
  // tries again.
  if (world_ == nullptr) world_ = runtime().module<PhysicsWorld>();
  if (world_ != nullptr) world_->addCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->removeCollider(*this);
}

void Collider::reflect(Reflection& r) {
  r.field("isTrigger", isTrigger_);
  r.field("isSightOnly", isSightOnly_);
  r.field("isQueriesOnly", isQueriesOnly_);
}

}  // namespace fw
