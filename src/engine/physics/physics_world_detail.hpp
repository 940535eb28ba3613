#pragma once

// What the physics world's two source files share: Bullet itself, the lists
// of registered components and the small conversions between the runtime's
// frames and Bullet's. Private to the physics world.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/closest_ray.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_event.hpp"
#include "engine/physics/physics_slots.hpp"
#include "engine/physics/ray_broadphase.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_probe.hpp"

namespace fw::physics_world_detail {

// Static colliders and static triggers never need to meet one another.
inline int maskFor(int group) {
  constexpr int still = CollisionGroup::Static | CollisionGroup::Trigger;
  return (group & still) != 0 ? ~still : CollisionGroup::All;
}

// Group and mask as usual; besides, the colliders and triggers of one body
// never meet each other (user index 2 is the owning body's id), and two
// solid objects of which neither is a dynamic body (a kinematic body over the
// road) need no contacts: neither would be pushed and neither reports it.
// A body's kinematic switch takes it out of Bullet and back, so its pairs are
// judged anew.
struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
        (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
      return false;
    }
    const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
    if (objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject() &&
        objectA->hasContactResponse() && objectB->hasContactResponse()) {
      return false;
    }
    const int bodyA = objectA->getUserIndex2();
    const int bodyB = objectB->getUserIndex2();
    return bodyA <= 0 || bodyA != bodyB;
  }
};

inline float clampMass(float kg) { return std::isfinite(kg) ? std::max(kg, 1e-3f) : 1.0f; }

inline Vec3 worldScale(const Transform& t) { return glm::abs(t.lossyScale()); }

// Transform::chainChangeCount() of the object's transform, summed here
// without a call per level: the per-step scan does this for colliders
// whose chains may have moved. moving: whether any transform on the chain
// has moved since it was watched.
inline std::uint64_t chainChanges(const GameObject& object, bool& moving) {
  std::uint64_t sum = 0;
  moving = false;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    sum += o->transform().changeCount();
    moving = moving || o->transform().moved();
  }
  return sum;
}

// Sum of the transform writes from object up to, not including, top; empty
// when top is not above object.
inline std::optional<std::uint64_t> changesBelow(const GameObject& object, const GameObject& top) {
  std::uint64_t sum = 0;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    if (o == &top) return sum;
    sum += o->transform().changeCount();
  }
  return std::nullopt;
}

// The collider's shape frame in the world: its centre, its object's rotation.
inline btTransform shapePose(const Collider& c) {
  const Transform& t = c.transform();
  return toBt(t.transformPoint(c.center()), t.rotation());
}

// The collider's shape frame in its body object's frame (no scale).
inline btTransform poseInObject(const Collider& c, const GameObject& bodyObject) {
  const Transform& t = bodyObject.transform();
  return toBt(t.position(), t.rotation()).inverseTimes(shapePose(c));
}

inline btTransform objectPose(const GameObject& o) {
  return toBt(o.transform().position(), o.transform().rotation());
}

inline btTransform shift(const Vec3& by) { return btTransform(btQuaternion::getIdentity(), toBt(by)); }

inline float shapeVolume(const btCollisionShape& shape) {
  constexpr float pi = 3.14159265f;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return 8.0f * h.x() * h.y() * h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<const btSphereShape&>(shape).getRadius();
      return 4.0f / 3.0f * pi * r * r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      const float r = capsule.getRadius();
      return pi * r * r * 2.0f * capsule.getHalfHeight() + 4.0f / 3.0f * pi * r * r * r;
    }
    default:
      return 0.0f;
  }
}

inline btMatrix3x3 diagonal(const btVector3& d) { return {d.x(), 0, 0, 0, d.y(), 0, 0, 0, d.z()}; }

}  // namespace fw::physics_world_detail

namespace fw {

// --- Bullet and the lists of registered components

struct PhysicsEngine {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  RayBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  physics_world_detail::PairFilter filter;
  ContactTracker tracker;
  std::vector<ColliderWatch> watch;  // registered colliders, as the per-step scan visits them
  std::vector<Collider*> joining;    // registered, waiting to be placed
  std::vector<Rigidbody*> bodies;    // registered, in registration order
  std::vector<PhysicsEvent> events;  // of the step under way
  std::uint64_t nextSerial = 1;
  std::uint64_t ticks = 0;  // Bullet steps
  bool inBulletStep = false;
  int queryBatches = 0;                  // live QueryBatch guards: queries skip the scan of the scene
  std::uint64_t seenWatchedChanges = 0;  // the runtime's watchedTransformChanges() at the last scan
  // Static objects put into the broadphase or moved in it: by the step
  // before which they were placed (step count modulo 3), and those that have
  // settled into its tree of fixed objects since the tree was last looked at.
  std::array<int, 3> placedBefore{};
  int settledStatics = 0;

  static void preTick(btDynamicsWorld* w, btScalar seconds) {
    static_cast<PhysicsWorld*>(w->getWorldUserInfo())->beforeBulletTick(seconds);
  }
  static void postTick(btDynamicsWorld* w, btScalar) {
    static_cast<PhysicsWorld*>(w->getWorldUserInfo())->afterBulletTick();
  }
};

}  // namespace fw
