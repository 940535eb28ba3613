/*
 * Registers rigid bodies, gives each a Bullet compound built from its solid colliders, and puts it
 * into or takes it out of the Bullet world. Registration only marks the slot dirty; refreshBody
 * later compares the component with the values kept in the slot and chooses between rebuild,
 * configure and teleport. A new shape, group or kinematic switch is applied while the body is out
 * of Bullet, and refreshBody adds it back at the end. Trigger colliders stay out of the compound,
 * as objects of their own that are placed from the body's pose.
 */
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_detail.hpp"

namespace fw {

namespace detail = physics_world_detail;

// --- Bodies: their shapes, mass and settings, and their place in Bullet

void PhysicsWorld::addBody(Rigidbody& rb) {
  // The serial is given once and kept when the body registers again. It starts at 1 because
  // PairFilter reads a user index 2 of 0 or less as no owning body.
  BodySlot& b = *rb.slot_;
  if (b.registered) return;
  if (b.serial == 0) b.serial = engine_->nextSerial++;
  b.registered = true;
  b.shapeDirty = true;
  engine_->bodies.push_back(&rb);
  // Colliders below that were static or another body's are this body's now.
  std::vector<Collider*> below;
  rb.gameObject().collectComponentsInChildren(below);
  for (Collider* c : below) {
    ColliderSlot& s = *c->slot_;
    // A collider under a nearer body keeps its owner, since bodyAbove still finds that one; only
    // those whose nearest body has changed are detached and queued.
    if (!s.registered || !s.joined || bodyAbove(*c) == s.owner) continue;
    detach(*c);
    engine_->joining.push_back(c);
  }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  BodySlot& b = *rb.slot_;
  if (!b.registered) return;
  removeFromBullet(b);
  // The body must point at the slot's own empty shape before the compound is freed.
  b.body->setCollisionShape(&b.empty);
  b.compound.reset();
  b.registered = false;
  std::erase(engine_->bodies, &rb);
  // Its colliders that stay on become static or join a body further up.
  std::vector<Collider*> attached = b.children;
  attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
  b.children.clear();
  for (Collider* c : attached) {
    detach(*c);
    // A collider that is no longer registered itself is detached but not queued again.
    if (c->slot_->registered) engine_->joining.push_back(c);
  }
  b.triggers.clear();
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
  // Mid-step (a substep listener) the change waits for the next step.
  if (rb.slot_->registered && !engine_->inBulletStep) refreshBody(rb);
}

Rigidbody* PhysicsWorld::bodyAbove(const Collider& c) {
  for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      // A body that is out of the world does not end the walk, so the collider falls to the next
      // one further up.
      if (rb != nullptr && rb->inWorld()) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::refreshBody(Rigidbody& rb) {
  BodySlot& b = *rb.slot_;
  if (!b.registered) return;
  // The slot holds the clamped mass, so the component's value is clamped before the comparison.
  // Otherwise a mass of 0, kept as 0.001, would look changed at every refresh and force a rebuild
  // each time.
  if (detail::clampMass(rb.mass_) != b.mass || rb.centerOfMass_ != b.comSetting) b.shapeDirty = true;
  // Bullet takes group and mask only when an object is added, so either change needs a removal
  // here and the addToBullet at the end.
  const bool regroup = b.configured && (rb.isKinematic_ != b.kinematic || rb.collisionGroup_ != b.group);
  if (regroup) removeFromBullet(b);
  const std::uint64_t chain = rb.transform().chainChangeCount();
  const bool moved = chain != b.seenChain;
  if (moved && detail::worldScale(rb.transform()) != b.scale) b.shapeDirty = true;
  if (b.shapeDirty) {
    rebuild(rb);
  } else {
    // rebuild calls configure and sets the pose itself, so these lighter steps matter only when
    // the shape stands.
    if (regroup || rb.useGravity_ != b.gravity || rb.linearDamping_ != b.linearDamping ||
        rb.angularDamping_ != b.angularDamping) {
      configure(rb);
    }
    if (moved) teleport(rb);
  }
  b.seenChain = chain;
  if (!b.inBullet) addToBullet(b);
}

void PhysicsWorld::rebuild(Rigidbody& rb) {
  BodySlot& b = *rb.slot_;
  removeFromBullet(b);
  const GameObject& object = rb.gameObject();
  struct Part {
    btTransform pose;  // in the object's frame
    float volume = 0.0f;
    btCollisionShape* shape = nullptr;
  };
  std::vector<Part> parts;
  parts.reserve(b.children.size());
  float totalVolume = 0.0f;
  for (Collider* c : b.children) {
    Part p{detail::poseInObject(*c, object), detail::shapeVolume(*c->slot_->shape), c->slot_->shape.get()};
    totalVolume += p.volume;
    parts.push_back(p);
  }
  Vec3 com(0.0f);
  if (rb.centerOfMass_) {
    com = *rb.centerOfMass_;
  } else if (!parts.empty()) {
    btVector3 sum(0, 0, 0);
    for (const Part& p : parts) {
      // Origins are averaged by volume: parts of volume 3 and 1 at x = 0 and x = 4 put the centre
      // at 4 * 0.25 = 1. A shape that shapeVolume does not handle counts as 0, and if all do, the
      // parts weigh the same.
      const float weight =
          totalVolume > 0.0f ? p.volume / totalVolume : 1.0f / static_cast<float>(parts.size());
      sum += p.pose.getOrigin() * weight;
    }
    com = toVec3(sum);
  }

  const float mass = detail::clampMass(rb.mass_);
  // A tree over the parts pays only for larger compounds.
  auto compound = std::make_unique<btCompoundShape>(parts.size() > 8, static_cast<int>(parts.size()));
  btMatrix3x3 inertia(0, 0, 0, 0, 0, 0, 0, 0, 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& p = parts[i];
    // Children are added in list order, so this index leads from a Bullet child shape back to its
    // collider.
    b.children[i]->slot_->childIndex = static_cast<int>(i);
    // Bullet takes a rigid body's origin as its centre of mass, so the parts shift by -com here
    // and the body's pose by +com below.
    const btTransform child = detail::shift(-com) * p.pose;
    compound->addChildShape(child, p.shape);
    // Each part's share of the mass by volume, moved to the centre of mass.
    const float m =
        totalVolume > 0.0f ? mass * p.volume / totalVolume : mass / static_cast<float>(parts.size());
    btVector3 local(0, 0, 0);
    p.shape->calculateLocalInertia(m, local);
    const btMatrix3x3& r = child.getBasis();
    const btVector3 d = child.getOrigin();
    // The part's inertia is turned into the body's axes, then the parallel axis term is added: 2
    // kg at d = (3, 0, 0) adds nothing about x and 2 * 9 = 18 about y and z.
    inertia += r * detail::diagonal(local) * r.transpose();
    inertia += (detail::diagonal(btVector3(1, 1, 1)) * d.length2() -
                btMatrix3x3(d.x() * d.x(), d.x() * d.y(), d.x() * d.z(), d.y() * d.x(), d.y() * d.y(),
                            d.y() * d.z(), d.z() * d.x(), d.z() * d.y(), d.z() * d.z())) *
               m;
  }
  if (parts.empty()) {
    // No shape: a half-metre ball's inertia keeps the body sensible.
    b.inertia = btVector3(1, 1, 1) * (0.1f * mass);
  } else {
    const float floor = 1e-4f * mass;
    // Bullet keeps three moments along the body's axes, so the off-diagonal terms are dropped. The
    // floor matters because Bullet reads a zero moment as no rotation about that axis.
    b.inertia = btVector3(std::max(inertia[0][0], floor), std::max(inertia[1][1], floor),
                          std::max(inertia[2][2], floor));
  }
  // The new shape is set before the old compound is freed by the move below.
  b.body->setCollisionShape(parts.empty() ? static_cast<btCollisionShape*>(&b.empty) : compound.get());
  b.compound = std::move(compound);
  b.com = com;
  b.comSetting = rb.centerOfMass_;
  b.mass = mass;
  b.scale = detail::worldScale(rb.transform());
  // Kept relative to the centre of mass, so that the body's Bullet pose times local gives the
  // trigger's pose.
  for (Collider* c : b.triggers) c->slot_->local = detail::shift(-com) * detail::poseInObject(*c, object);
  configure(rb);
  const btTransform pose = detail::objectPose(object) * detail::shift(com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  if (!b.kinematic) b.body->activate(true);
  b.shapeDirty = false;
}

void PhysicsWorld::configure(Rigidbody& rb) {
  BodySlot& b = *rb.slot_;
  btRigidBody& body = *b.body;
  const bool kinematic = rb.isKinematic_;
  const bool switched = b.configured && kinematic != b.kinematic;
  // setMassProps marks a massless body static: the flags come after it.
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setMassProps(b.mass, b.inertia);
    body.setCollisionFlags(flags);
    if (!b.configured || switched) {
      // Forced, because a plain setActivationState does not leave the DISABLE_DEACTIVATION of a
      // kinematic body. A body that stays dynamic skips this, so a new damping value does not
      // restart its sleep timer.
      body.forceActivationState(ACTIVE_TAG);
      body.setDeactivationTime(0.0f);
    }
  }
  body.updateInertiaTensor();
  if (switched) {
    // Either way the body starts at rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  }
  // Without this flag addRigidBody would overwrite the body's gravity with the world's, and
  // useGravity_ would have no effect.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setGravity(rb.useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(std::clamp(rb.linearDamping_, 0.0f, 1.0f), std::clamp(rb.angularDamping_, 0.0f, 1.0f));
  b.kinematic = kinematic;
  b.group = rb.collisionGroup_;
  b.gravity = rb.useGravity_;
  // The unclamped values are kept, because refreshBody compares them with the component's; a
  // clamped copy of 1.5 would differ every time.
  b.linearDamping = rb.linearDamping_;
  b.angularDamping = rb.angularDamping_;
  b.configured = true;
}

void PhysicsWorld::teleport(Rigidbody& rb) {
  BodySlot& b = *rb.slot_;
  // A written pose is a jump, not a motion: a kinematic body gets no velocity from it.
  const btTransform pose = detail::objectPose(rb.gameObject()) * detail::shift(b.com);
  b.body->setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so both
  // must jump together.
  b.body->setInterpolationWorldTransform(pose);
  if (!b.kinematic) b.body->activate(true);
  if (b.inBullet) {
    // The manifolds still describe the old place, so what rested on the body there wakes up.
    wakeTouching(*b.body);
    engine_->world.updateSingleAabb(b.body.get());
    placeTriggers(b);
  }
}

void PhysicsWorld::placeTriggers(BodySlot& b) {
  for (Collider* c : b.triggers) {
    ColliderSlot& s = *c->slot_;
    if (s.object == nullptr) continue;
    s.object->setWorldTransform(b.body->getWorldTransform() * s.local);
    // No broadphase handle means that the trigger is not in Bullet and has no bounds to update.
    if (s.object->getBroadphaseHandle() != nullptr) engine_->world.updateSingleAabb(s.object.get());
  }
}

void PhysicsWorld::addToBullet(BodySlot& b) {
  if (b.inBullet) return;
  btRigidBody& body = *b.body;
  body.setUserIndex(BodyObject);
  body.setUserIndex2(static_cast<int>(b.serial));
  body.setUserPointer(&b);
  engine_->world.addRigidBody(&body, b.group, detail::maskFor(b.group));
  b.inBullet = true;
  for (Collider* c : b.triggers) {
    ColliderSlot& s = *c->slot_;
    if (s.object == nullptr || s.object->getBroadphaseHandle() != nullptr) continue;
    s.object->setWorldTransform(body.getWorldTransform() * s.local);
    engine_->world.addCollisionObject(s.object.get(), CollisionGroup::BodyTrigger, CollisionGroup::All);
  }
}

void PhysicsWorld::removeFromBullet(BodySlot& b) {
  if (!b.inBullet) return;
  for (Collider* c : b.triggers) {
    ColliderSlot& s = *c->slot_;
    if (s.object != nullptr && s.object->getBroadphaseHandle() != nullptr)
      engine_->world.removeCollisionObject(s.object.get());
  }
  // This must come before the removal, which drops the body's manifolds: a sleeper resting on it
  // could then no longer be found and would stay hanging.
  wakeTouching(*b.body);
  engine_->world.removeRigidBody(b.body.get());
  b.inBullet = false;
}

// Goes by bounds alone, so it also finds sleepers that have no contact with the object yet. The
// object need not be in the broadphase itself.
void PhysicsWorld::wakeOverlapping(const btCollisionObject& object) {
  struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  engine_->broadphase.aabbTest(lo, hi, waker);
}

// Walks every manifold in the world, so the cost grows with all contacts, not just this object's.
// Contact points are not checked: a manifold without any still wakes the other body.
void PhysicsWorld::wakeTouching(const btCollisionObject& object) {
  btCollisionDispatcher& d = engine_->dispatcher;
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == &object) other = m->getBody1();
    if (m->getBody1() == &object) other = m->getBody0();
    if (other == nullptr || other->isStaticOrKinematicObject()) continue;
    const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// --- Queries

PhysicsWorld::QueryBatch::QueryBatch(PhysicsWorld& world) : world_(world) {
  if (!world_.engine_->inBulletStep) world_.sync();
  // A count rather than a flag lets batches nest: when an inner one ends, 2 goes to 1 and the
  // outer one still holds.
  ++world_.engine_->queryBatches;
}

PhysicsWorld::QueryBatch::~QueryBatch() { --world_.engine_->queryBatches; }

}  // namespace fw
