#include "engine/physics/contact_tracker.hpp"

#include <algorithm>

#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fw {

namespace {

// The velocity of a point of the object before the step's solver changed it.
btVector3 velocityAt(const btCollisionObject* object, const btVector3& point) {
  if (object->getUserIndex() != BodyObject) return {0.0f, 0.0f, 0.0f};
  const auto& b = *static_cast<const BodySlot*>(object->getUserPointer());
  return b.stepVelocity + b.stepAngularVelocity.cross(point - b.stepCenter);
}

}  // namespace

void ContactTracker::collect(const btDispatcher& dispatcher, const PhysicsWorld& world, std::uint64_t tick,
                             std::vector<PhysicsEvent>& out) {
  samples_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(m);
    const int points = manifold->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    // Only a trigger or a dynamic body on one side makes a pair worth a look.
    if (object0->isStaticOrKinematicObject() && object1->isStaticOrKinematicObject() &&
        object0->hasContactResponse() && object1->hasContactResponse()) {
      continue;
    }
    // A manifold belongs to one pair of shapes (a compound keeps one per part),
    // so its first point names the colliders; the deepest point speaks for it.
    const btManifoldPoint& first = manifold->getContactPoint(0);
    Collider* c0 = world.colliderOf(object0, first.m_index0);
    Collider* c1 = world.colliderOf(object1, first.m_index1);
    if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
    const ColliderSlot& s0 = *c0->slot_;
    const ColliderSlot& s1 = *c1->slot_;
    const bool trigger = s0.builtTrigger || s1.builtTrigger;
    if (!trigger) {
      // Only a dynamic body makes a contact worth reporting.
      const bool dynamic0 = s0.owner != nullptr && !s0.owner->slot_->kinematic;
      const bool dynamic1 = s1.owner != nullptr && !s1.owner->slot_->kinematic;
      if (!dynamic0 && !dynamic1) continue;
    }
    int deepest = 0;
    for (int i = 1; i < points; ++i) {
      if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = i;
    }
    Sample s;
    s.distance = manifold->getContactPoint(deepest).getDistance();
    s.manifold = manifold;
    s.point = deepest;
    s.pair.trigger = trigger;
    s.flipped = s1.serial < s0.serial;
    s.pair.a = s.flipped ? s1.serial : s0.serial;
    s.pair.b = s.flipped ? s0.serial : s1.serial;
    s.pair.colliderA = s.flipped ? c1 : c0;
    s.pair.colliderB = s.flipped ? c0 : c1;
    samples_.push_back(s);
  }

  // Deepest point first within each pair.
  std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
    if (!x.pair.sameAs(y.pair)) return x.pair < y.pair;
    return x.distance < y.distance;
  });
  current_.clear();
  std::size_t next = 0;
  const std::size_t previousCount = pairs_.size();
  std::size_t p = 0;
  // Pairs of the last step that are not touching now: triggers are left,
  // contacts end unless their shapes are still all but touching.
  auto emitExitsBefore = [&](const Pair* limit) {
    while (p < previousCount && (limit == nullptr || pairs_[p] < *limit)) {
      const Pair& gone = pairs_[p];
      if (gone.trigger) {
        out.push_back(event(PhysicsEvent::Kind::TriggerExit, gone, tick));
      } else if (near(*gone.colliderA, *gone.colliderB)) {
        current_.push_back(gone);
      }
      ++p;
    }
  };
  while (next < samples_.size()) {
    const Sample& deepest = samples_[next];
    std::size_t end = next + 1;
    while (end < samples_.size() && samples_[end].pair.sameAs(deepest.pair)) ++end;
    const bool was = wasTouching(deepest.pair);
    // Triggers follow the exact shapes both ways; contacts keep touching
    // while Bullet keeps a point for them.
    const bool touching = deepest.distance <= 0.0f || (was && !deepest.pair.trigger);
    if (touching) {
      emitExitsBefore(&deepest.pair);
      current_.push_back(deepest.pair);
      if (p < previousCount && pairs_[p].sameAs(deepest.pair)) {
        ++p;
      } else if (!was) {
        PhysicsEvent e = event(deepest.pair.trigger ? PhysicsEvent::Kind::TriggerEnter : PhysicsEvent::Kind::CollisionEnter,
                               deepest.pair, tick);
        describe(deepest, e);
        out.push_back(std::move(e));
      }
    }
    next = end;
  }
  emitExitsBefore(nullptr);
  // Appended in order: kept pairs before the touching pair that followed them.
  pairs_.swap(current_);
}

void ContactTracker::describe(const Sample& s, PhysicsEvent& e) {
  const btManifoldPoint& pt = s.manifold->getContactPoint(s.point);
  const btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
  // The normal on B points from body 1 toward body 0.
  const btVector3 relative = velocityAt(s.manifold->getBody0(), point) - velocityAt(s.manifold->getBody1(), point);
  const float toA = s.flipped ? -1.0f : 1.0f;
  e.point = toVec3(point);
  e.normal = toVec3(pt.m_normalWorldOnB) * toA;
  e.relativeVelocity = toVec3(relative) * toA;
}

bool ContactTracker::near(const Collider& a, const Collider& b) {
  auto bounds = [](const Collider& c, btVector3& lo, btVector3& hi) {
    const ColliderSlot& s = *c.slot_;
    // A mesh's bounds say nothing about how near its surface is.
    if (s.shape == nullptr || !s.shape->isConvex()) return false;
    btTransform pose;
    if (s.object != nullptr) {
      pose = s.object->getWorldTransform();
    } else if (s.owner != nullptr && s.owner->slot_->compound != nullptr && s.childIndex >= 0 &&
               s.childIndex < s.owner->slot_->compound->getNumChildShapes()) {
      pose = s.owner->slot_->body->getWorldTransform() * s.owner->slot_->compound->getChildTransform(s.childIndex);
    } else {
      return false;
    }
    s.shape->getAabb(pose, lo, hi);
    return true;
  };
  btVector3 loA, hiA, loB, hiB;
  if (!bounds(a, loA, hiA) || !bounds(b, loB, hiB)) return false;
  const btVector3 slack(contactSlack, contactSlack, contactSlack);
  return TestAabbAgainstAabb2(loA - slack, hiA + slack, loB, hiB);
}

bool ContactTracker::wasTouching(const Pair& p) const {
  return std::binary_search(pairs_.begin(), pairs_.end(), p);
}

PhysicsEvent ContactTracker::event(PhysicsEvent::Kind kind, const Pair& p, std::uint64_t tick) const {
  PhysicsEvent e;
  e.kind = kind;
  e.tick = tick;
  e.serialA = p.a;
  e.serialB = p.b;
  e.a.reset(p.colliderA);
  e.b.reset(p.colliderB);
  e.bodyA.reset(p.colliderA->slot_->owner);
  e.bodyB.reset(p.colliderB->slot_->owner);
  return e;
}

void ContactTracker::forget(const Collider& collider) {
  std::erase_if(pairs_, [&](const Pair& p) { return p.colliderA == &collider || p.colliderB == &collider; });
}

}  // namespace fw
