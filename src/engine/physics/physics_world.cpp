#include "engine/physics/physics_world.hpp"

#include "engine/physics/physics_world_detail.hpp"

namespace fw {

namespace detail = physics_world_detail;

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(&runtime), engine_(std::make_unique<PhysicsEngine>()) {
  btDiscreteDynamicsWorld& w = engine_->world;
  w.getPairCache()->setOverlapFilterCallback(&engine_->filter);
  w.setGravity(toBt(gravity_));
  // Static objects get their bounds refreshed when they move, not every step.
  w.setForceUpdateAllAabbs(false);
  // The solver stops once an iteration changes the impulses by less than
  // this (newton-seconds squared, summed over all contacts): well under a
  // millimetre per second for a body of a kilogram, so further iterations
  // change nothing anyone sees.
  w.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
  // A moving body's broadphase box is kept larger ahead of its motion (by
  // this share of its size), so the tree is not refiled on every step.
  engine_->broadphase.setVelocityPrediction(0.5f);
  w.setInternalTickCallback(&PhysicsEngine::preTick, this, true);
  w.setInternalTickCallback(&PhysicsEngine::postTick, this, false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive a world only when the runtime goes first; leave them
  // detached and Bullet empty of them.
  for (Rigidbody* rb : engine_->bodies) {
    BodySlot& b = *rb->slot_;
    removeFromBullet(b);
    b.body->setCollisionShape(&b.empty);
    b.compound.reset();
    b.children.clear();
    b.triggers.clear();
    b.registered = false;
    rb->world_ = nullptr;
  }
  for (const ColliderWatch& w : engine_->watch) {
    Collider* c = w.collider;
    ColliderSlot& s = *c->slot_;
    if (s.object != nullptr && s.object->getBroadphaseHandle() != nullptr)
      engine_->world.removeCollisionObject(s.object.get());
    s.object.reset();
    s.shape.reset();
    s.owner = nullptr;
    s.joined = false;
    s.registered = false;
    c->world_ = nullptr;
  }
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return engine_->world; }

int PhysicsWorld::objectCount() const { return engine_->world.getNumCollisionObjects(); }

void PhysicsWorld::setGravity(const Vec3& gravity) {
  gravity_ = gravity;
  engine_->world.setGravity(toBt(gravity));
  for (Rigidbody* rb : engine_->bodies) {
    if (rb->slot_->configured) configure(*rb);
  }
}

// --- The frame

void PhysicsWorld::physicsPhase(double scaledSeconds) {
  if (!(scaledSeconds > 0.0)) return;
  accumulator_ += scaledSeconds;
  // A frame of exactly one step may sum to a hair under it in floating point.
  constexpr double tolerance = 1e-7;
  int steps = 0;
  while (accumulator_ + tolerance >= fixedStep && steps < maxStepsPerFrame) {
    accumulator_ -= fixedStep;
    ++steps;
    runStep();
  }
  if (accumulator_ >= fixedStep) accumulator_ = std::fmod(accumulator_, fixedStep);
  if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void PhysicsWorld::step() { runStep(); }

void PhysicsWorld::runStep() {
  sync();
  // One Bullet step of exactly fixedStep: no internal accumulator that could
  // round a frame into no step or two.
  engine_->inBulletStep = true;
  engine_->world.stepSimulation(static_cast<btScalar>(fixedStep), 0, static_cast<btScalar>(fixedStep));
  engine_->inBulletStep = false;
  ++stepCount_;
  balanceFixedObjects();
  deliverEvents();
  stepped_.raise(fixedStep);
}

void PhysicsWorld::beforeBulletTick(double seconds) {
  // stepSimulation put gravity in once for all its substeps; each substep
  // starts from gravity alone, then the listeners' and the game's forces.
  for (Rigidbody* rb : engine_->bodies) {
    BodySlot& b = *rb->slot_;
    if (!b.inBullet || b.kinematic) continue;
    b.body->clearForces();
    b.body->applyGravity();
  }
  substep_.raise(seconds);
  for (Rigidbody* rb : engine_->bodies) {
    BodySlot& b = *rb->slot_;
    const bool any = !b.force.fuzzyZero() || !b.torque.fuzzyZero();
    if (any && b.inBullet && !b.kinematic) {
      b.body->applyCentralForce(b.force);
      b.body->applyTorque(b.torque);
      b.body->activate(true);
    }
    b.force.setZero();
    b.torque.setZero();
    b.stepVelocity = b.body->getLinearVelocity();
    b.stepAngularVelocity = b.body->getAngularVelocity();
    b.stepCenter = b.body->getCenterOfMassPosition();
  }
}

void PhysicsWorld::afterBulletTick() {
  engine_->tracker.collect(engine_->dispatcher, *this, ++engine_->ticks, engine_->events);
  for (Rigidbody* rb : engine_->bodies) {
    BodySlot& b = *rb->slot_;
    if (!b.inBullet) continue;
    // Awake bodies moved; one that fell asleep in this step made its last move too.
    const bool awake = b.body->isActive();
    const bool moved = awake || b.awake;
    b.awake = awake;
    if (!b.kinematic && moved) {
      const btTransform& t = b.body->getWorldTransform();
      Transform& tr = rb->transform();
      tr.setPositionAndRotation(toVec3(t(toBt(-b.com))), toQuat(t.getRotation()));
      b.seenChain = tr.chainChangeCount();
      placeTriggers(b);
    }
  }
}

void PhysicsWorld::deliverEvents() {
  std::vector<PhysicsEvent> events;
  events.swap(engine_->events);
  std::stable_sort(events.begin(), events.end());
  auto live = [](const Ref<Collider>& c) { return c && c->inWorld(); };
  std::vector<Ref<Behaviour>> recipients;
  for (const PhysicsEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? e.a : e.b;
      const Ref<Collider>& other = side == 0 ? e.b : e.a;
      Rigidbody* selfBody = (side == 0 ? e.bodyA : e.bodyB).get();
      Rigidbody* otherBody = (side == 0 ? e.bodyB : e.bodyA).get();
      if (!live(self) || !live(other)) break;
      GameObject* targets[2] = {&self->gameObject(), selfBody != nullptr ? &selfBody->gameObject() : nullptr};
      if (targets[1] == targets[0]) targets[1] = nullptr;
      for (GameObject* target : targets) {
        if (target == nullptr) continue;
        recipients.clear();
        for (Behaviour* b : target->getComponents<Behaviour>()) recipients.emplace_back(b);
        for (const Ref<Behaviour>& ref : recipients) {
          // A callback may switch either collider off: the rest of it goes unsaid.
          if (!live(self) || !live(other)) break;
          Behaviour* b = ref.get();
          if (b == nullptr || !b->isActiveAndEnabled()) continue;
          switch (e.kind) {
            case PhysicsEvent::Kind::TriggerEnter:
              b->OnTriggerEnter(*other);
              break;
            case PhysicsEvent::Kind::TriggerExit:
              b->OnTriggerExit(*other);
              break;
            case PhysicsEvent::Kind::CollisionEnter: {
              Collision c{*other, otherBody, e.point, side == 0 ? e.normal : -e.normal,
                          side == 0 ? e.relativeVelocity : -e.relativeVelocity};
              b->OnCollisionEnter(c);
              break;
            }
          }
        }
      }
    }
  }
}

// --- The broadphase

void PhysicsWorld::placedStatic() { ++engine_->placedBefore[stepCount_ % engine_->placedBefore.size()]; }

void PhysicsWorld::balanceFixedObjects() {
  // The broadphase files a static object in its tree of fixed objects once
  // it has stood still for a couple of steps, one object at a time, each next
  // to the nearest one already there. A row of them (a road built chunk by
  // chunk) so grows the tree into a long list that every moving body and
  // every ray walks down. Once a batch has settled in, a tree gone that deep
  // is rebuilt.
  static_assert(btDbvtBroadphase::STAGECOUNT < 3, "placed objects settle within three steps");
  constexpr int batch = 32;
  PhysicsEngine& e = *engine_;
  // Those placed before the step three steps ago have settled now.
  int& settling = e.placedBefore[stepCount_ % e.placedBefore.size()];
  e.settledStatics += settling;
  settling = 0;
  if (e.settledStatics < batch) return;
  e.settledStatics = 0;
  btDbvt& fixed = e.broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
  if (fixed.m_root == nullptr) return;
  const int depth = btDbvt::maxdepth(fixed.m_root);
  const int balanced = static_cast<int>(std::ceil(std::log2(static_cast<double>(fixed.m_leaves) + 1.0)));
  // A tree within a few times its balanced depth costs little; rebuilding costs a pass over all.
  constexpr int bottomUpBelow = 8;
  if (depth > 4 * balanced + 16) {
    fixed.optimizeTopDown(bottomUpBelow);
    e.broadphase.fixedTreeRebuilt();
  }
}

// --- Registration

void PhysicsWorld::addCollider(Collider& c) {
  ColliderSlot& s = *c.slot_;
  if (s.registered) return;
  if (s.serial == 0) s.serial = engine_->nextSerial++;
  s.registered = true;
  s.watchIndex = engine_->watch.size();
  engine_->watch.push_back({&c, &c.gameObject()});
  engine_->joining.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  ColliderSlot& s = *c.slot_;
  if (!s.registered) return;
  detach(c);
  s.registered = false;
  // The last entry takes its place: the scan's order is of no account.
  std::vector<ColliderWatch>& watch = engine_->watch;
  watch[s.watchIndex] = watch.back();
  watch[s.watchIndex].collider->slot_->watchIndex = s.watchIndex;
  watch.pop_back();
  std::erase(engine_->joining, &c);
  engine_->tracker.forget(c);
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
  if (object == nullptr) return nullptr;
  if (object->getUserIndex() == ColliderObject) {
    return static_cast<Collider*>(object->getUserPointer());
  }
  if (object->getUserIndex() == BodyObject) {
    const auto& children = static_cast<const BodySlot*>(object->getUserPointer())->children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
      return children[childIndex];
    if (children.size() == 1) return children.front();
  }
  return nullptr;
}

// --- Keeping Bullet in step with the scene

void PhysicsWorld::sync() {
  // Colliders switched on, and those that left a body, take their places
  // (placing one may queue another).
  auto joinWaiting = [this] {
    while (!engine_->joining.empty()) {
      std::vector<Collider*> batch;
      batch.swap(engine_->joining);
      for (Collider* c : batch) {
        if (c->slot_->registered && !c->slot_->joined) join(*c);
      }
    }
  };
  joinWaiting();
  // Most colliders are static and still: their entries settle them without
  // a look at the rest of their bookkeeping. Their transforms are watched:
  // while the runtime counts no change of a watched transform since the
  // last scan, only the chains that moved before can have been written, and
  // the walks up all others are spared.
  const std::uint64_t watchedChanges = runtime_->watchedTransformChanges();
  const bool othersStill = watchedChanges == engine_->seenWatchedChanges;
  engine_->seenWatchedChanges = watchedChanges;
  const auto settled = [othersStill](ColliderWatch& w) {
    if (!w.still || w.collider->isTrigger_ != w.trigger || w.collider->shapeRevision_ != w.revision)
      return false;
    return (othersStill && !w.moving) || detail::chainChanges(*w.object, w.moving) == w.chain;
  };
  // A sweep passes over the settled entries; a refresh may change the list,
  // so the sweep goes on from the next entry afresh.
  for (std::size_t i = 0; i < engine_->watch.size(); ++i) {
    ColliderWatch* const begin = engine_->watch.data();
    ColliderWatch* const end = begin + engine_->watch.size();
    ColliderWatch* w = begin + i;
    while (w != end && settled(*w)) ++w;
    if (w == end) break;
    i = static_cast<std::size_t>(w - begin);
    refreshCollider(*w->collider);
  }
  joinWaiting();
  for (Rigidbody* rb : engine_->bodies) refreshBody(*rb);
}

void PhysicsWorld::reportExcluded(const Collider& c, const std::string& why) {
  runtime_->log().error(std::string(c.className()) + " on \"" + c.gameObject().name() +
                        "\" takes no part in physics: " + why);
}

void PhysicsWorld::join(Collider& c) {
  place(c);
  watchPlacement(c);
}

void PhysicsWorld::watchPlacement(const Collider& c) {
  const ColliderSlot& s = *c.slot_;
  if (!s.registered) return;
  ColliderWatch& w = engine_->watch[s.watchIndex];
  w.still = s.joined && s.owner == nullptr;
  if (w.still) {
    // The scan settles it without a walk up its chain while nothing watched moved.
    c.transform().watch();
    detail::chainChanges(c.gameObject(), w.moving);
  }
  w.trigger = s.builtTrigger;
  w.revision = s.builtRevision;
  w.chain = s.seenChain;
}

void PhysicsWorld::place(Collider& c) {
  ColliderSlot& s = *c.slot_;
  s.joined = true;
  s.excluded = false;
  s.owner = bodyAbove(c);
  s.builtTrigger = c.isTrigger();
  s.builtRevision = c.shapeRevision();
  s.builtScale = detail::worldScale(c.transform());
  s.seenChain = s.owner != nullptr ? detail::changesBelow(c.gameObject(), s.owner->gameObject()).value_or(0)
                                   : c.transform().chainChangeCount();
  std::string error;
  if (!c.movable() && c.isTrigger()) {
    error = std::string(c.shapeKind()) + " cannot be a trigger";
  } else if (!c.movable() && s.owner != nullptr) {
    error = std::string(c.shapeKind()) + " cannot move with the rigid body on \"" +
            s.owner->gameObject().name() + "\"";
  } else {
    s.shape = c.buildShape(c.transform().lossyScale(), error);
  }
  if (s.shape == nullptr) {
    s.excluded = true;
    reportExcluded(c, error);
    return;
  }

  if (s.owner == nullptr) {
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    const bool sightOnly = c.isSightOnly() && !c.isTrigger();
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (c.isTrigger() || sightOnly ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Never active itself: Bullet leaves its bounds alone (so the broadphase
    // can file it with the fixed objects) and a sleeping body in a trigger
    // keeps the contact it had. Bodies it lands on are woken instead.
    o.forceActivationState(ISLAND_SLEEPING);
    o.setUserIndex(ColliderObject);
    o.setUserIndex2(0);
    o.setUserPointer(&c);
    o.setWorldTransform(detail::shapePose(c));
    const int group = c.isTrigger() ? CollisionGroup::Trigger
                      : sightOnly   ? CollisionGroup::Sight
                                    : CollisionGroup::Static;
    // Only queries meet a sight-only or queries-only collider: it pairs with nothing.
    const bool queriesOnly = sightOnly || (c.isQueriesOnly() && !c.isTrigger());
    engine_->world.addCollisionObject(&o, group,
                                      queriesOnly ? CollisionGroup::Query : detail::maskFor(group));
    wakeOverlapping(o);
    placedStatic();
    return;
  }

  BodySlot& b = *s.owner->slot_;
  if (c.isTrigger()) {
    s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    o.setCollisionShape(s.shape.get());
    o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.forceActivationState(DISABLE_DEACTIVATION);
    o.setUserIndex(ColliderObject);
    o.setUserIndex2(static_cast<int>(b.serial));
    o.setUserPointer(&c);
    s.local = detail::shift(-b.com) * detail::poseInObject(c, s.owner->gameObject());
    b.triggers.push_back(&c);
    if (b.inBullet) {
      o.setWorldTransform(b.body->getWorldTransform() * s.local);
      engine_->world.addCollisionObject(&o, CollisionGroup::BodyTrigger, CollisionGroup::All);
    }
    return;
  }
  // A new part of the compound: the body goes out of Bullet and is rebuilt
  // before the next step.
  removeFromBullet(b);
  b.children.push_back(&c);
  b.shapeDirty = true;
}

void PhysicsWorld::detach(Collider& c) {
  ColliderSlot& s = *c.slot_;
  if (!s.joined) return;
  s.joined = false;
  if (s.object != nullptr) {
    if (s.object->getBroadphaseHandle() != nullptr) {
      wakeTouching(*s.object);
      engine_->world.removeCollisionObject(s.object.get());
    }
    s.object.reset();
  }
  if (s.owner != nullptr) {
    BodySlot& b = *s.owner->slot_;
    if (std::find(b.children.begin(), b.children.end(), &c) != b.children.end()) {
      // The compound still points at this shape: let go of it now, rebuild later.
      removeFromBullet(b);
      b.body->setCollisionShape(&b.empty);
      b.compound.reset();
      std::erase(b.children, &c);
      b.shapeDirty = true;
    }
    std::erase(b.triggers, &c);
  }
  s.owner = nullptr;
  s.shape.reset();
  s.excluded = false;
  watchPlacement(c);
}

void PhysicsWorld::refreshCollider(Collider& c) {
  ColliderSlot& s = *c.slot_;
  if (!s.joined) return;
  bool rejoin = c.isTrigger() != s.builtTrigger || c.shapeRevision() != s.builtRevision;
  if (c.isTrigger() != s.builtTrigger) engine_->tracker.forget(c);
  if (!rejoin && s.owner == nullptr) {
    const std::uint64_t chain = c.transform().chainChangeCount();
    if (chain != s.seenChain) {
      s.seenChain = chain;
      if (bodyAbove(c) != nullptr || detail::worldScale(c.transform()) != s.builtScale) {
        rejoin = true;
      } else if (s.object != nullptr) {
        s.object->setWorldTransform(detail::shapePose(c));
        wakeTouching(*s.object);
        engine_->world.updateSingleAabb(s.object.get());
        wakeOverlapping(*s.object);
        placedStatic();
      }
    }
  } else if (!rejoin) {
    const std::optional<std::uint64_t> below = detail::changesBelow(c.gameObject(), s.owner->gameObject());
    // Nothing written between the collider and its body's object, nor on or
    // above that object since the body's last step: the same pose and scale.
    const bool still = below && *below == s.seenChain &&
                       s.owner->transform().chainChangeCount() == s.owner->slot_->seenChain;
    // The body object's own scale changes the shape too, not only writes below it.
    if (!still && (!below || *below != s.seenChain || detail::worldScale(c.transform()) != s.builtScale)) {
      if (!below || bodyAbove(c) != s.owner || detail::worldScale(c.transform()) != s.builtScale) {
        rejoin = true;
      } else {
        s.seenChain = *below;
        BodySlot& b = *s.owner->slot_;
        if (s.object != nullptr) {
          s.local = detail::shift(-b.com) * detail::poseInObject(c, s.owner->gameObject());
          if (b.inBullet) s.object->setWorldTransform(b.body->getWorldTransform() * s.local);
        } else if (!s.excluded) {
          b.shapeDirty = true;
        }
      }
    }
  }
  if (rejoin) {
    detach(c);
    join(c);
  } else {
    watchPlacement(c);
  }
}

bool PhysicsWorld::sphereTouches(const Vec3& centre, float radius, int mask, const Rigidbody* ignore) {
  if (!engine_->inBulletStep && engine_->queryBatches == 0) sync();
  const int skip = ignore != nullptr ? static_cast<int>(ignore->slot_->serial) : 0;
  return fw::sphereTouches(engine_->world, toBt(centre), radius, CollisionGroup::Query, mask, skip);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& from, const Vec3& to, int mask,
                                                const Rigidbody* ignore) {
  // From a substep listener the world is mid-step and stays as it is.
  if (!engine_->inBulletStep && engine_->queryBatches == 0) sync();
  const float length = glm::length(to - from);
  if (!(length > 0.0f)) return std::nullopt;
  const int skip = ignore != nullptr ? static_cast<int>(ignore->slot_->serial) : 0;
  ClosestRay ray(toBt(from), toBt(to), CollisionGroup::Query, mask, skip);
  engine_->broadphase.rayTest(toBt(from), toBt(to), ray);
  if (!ray.hasHit()) return std::nullopt;
  RaycastHit hit;
  hit.point = toVec3(ray.point());
  hit.normal = toVec3(ray.normal());
  hit.distance = ray.fraction() * length;
  hit.collider = colliderOf(ray.object(), ray.child());
  if (hit.collider != nullptr) hit.rigidbody = hit.collider->attachedRigidbody();
  return hit;
}

}  // namespace fw
