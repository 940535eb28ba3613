#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/runtime_module.hpp"
#include "engine/core/signal.hpp"
#include "engine/physics/collision_group.hpp"
#include "engine/physics/raycast_hit.hpp"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace fw {

class Runtime;
class Collider;
class Rigidbody;
struct PhysicsEngine;
struct BodySlot;

// The physics bridge: a Bullet world that the frame steps in phase 3 with a
// fixed step. Scaled time accumulates and every whole 1/60 s takes one step
// (at most maxStepsPerFrame a frame; time beyond that is dropped, so a long
// stall cannot snowball); a time scale of 0 stops it.
//
// One step: colliders and bodies switched on since the last step join the
// world, transforms written since then move their bodies; Bullet integrates
// (substep() is raised inside it, then the game's forces are applied);
// dynamic bodies write their poses back; the trigger overlaps and contacts
// that began or ended in the step are delivered, in a fixed order (trigger
// exits, trigger entries, collision begins; each by the registration order
// of the two colliders), to the behaviours on both colliders' objects and on
// their rigid bodies' objects.
//
// Added once by the app: runtime.addModule<PhysicsWorld>(runtime).
class PhysicsWorld final : public RuntimeModule {
 public:
  static constexpr double fixedStep = 1.0 / 60.0;  // seconds
  static constexpr int maxStepsPerFrame = 8;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void physicsPhase(double scaledSeconds) override;
  // One fixed step now, outside the frame (tools and tests).
  void step();

  btDiscreteDynamicsWorld& bullet();
  // Raised inside each Bullet step, before it integrates, with the step's
  // seconds: the place for steady forces, engines, brakes and steering.
  Signal<double>& substep() { return substep_; }
  // Raised after each step, once its callbacks were delivered.
  Signal<double>& stepped() { return stepped_; }

  // Metres per second squared; (0, -9.81, 0) by default.
  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& gravity);

  // The nearest hit on the segment from -> to among objects whose group is in
  // mask. Boxes, spheres and capsules are met exactly, however large; a ray
  // that starts inside one of them does not see it. ignore leaves one body
  // out, with the triggers it carries (a car probing below itself).
  std::optional<RaycastHit> raycast(const Vec3& from, const Vec3& to, int mask = CollisionMask::Solid,
                                    const Rigidbody* ignore = nullptr);
  // Whether a ball of that radius about centre touches anything whose group
  // is in mask, ignore's colliders left out (a camera keeping out of walls).
  // Boxes, spheres and capsules count from inside too; a triangle mesh only
  // near its surface.
  bool sphereTouches(const Vec3& centre, float radius, int mask = CollisionMask::Solid,
                     const Rigidbody* ignore = nullptr);
  // While one lives, raycast and sphereTouches take the world as it stood
  // when it was made, instead of bringing it up to the scene before each
  // question: for a caller that asks many in a row and moves nothing
  // between them (the follow camera feeling its way out from the bus).
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsWorld& world);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsWorld& world_;
  };

  // The collider of a Bullet object and child shape index (a ray's or a
  // contact's); null for an object that is not ours.
  Collider* colliderOf(const btCollisionObject* object, int childIndex) const;

  // The nearest Rigidbody in the physics world on the collider's object or
  // above it: the body the collider moves with.
  static Rigidbody* bodyAbove(const Collider& collider);

  // Fixed steps taken since the world was made.
  std::uint64_t stepCount() const { return stepCount_; }
  // Seconds of scaled time waiting for the next step.
  double pendingTime() const { return accumulator_; }
  // Bullet collision objects in the world now (bodies and own-object colliders).
  int objectCount() const;

  // Called by the components.
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  void bodySettingsChanged(Rigidbody& body);

 private:
  friend struct PhysicsEngine;
  void sync();
  void runStep();
  void beforeBulletTick(double seconds);
  void afterBulletTick();
  void deliverEvents();

  void join(Collider& collider);
  void place(Collider& collider);
  // Brings the collider's entry in the per-step scan up to its placement.
  void watchPlacement(const Collider& collider);
  void detach(Collider& collider);
  void refreshCollider(Collider& collider);
  void refreshBody(Rigidbody& body);
  void rebuild(Rigidbody& body);
  void configure(Rigidbody& body);
  void teleport(Rigidbody& body);
  void addToBullet(BodySlot& body);
  void removeFromBullet(BodySlot& body);
  void placeTriggers(BodySlot& body);
  // Sleeping bodies that touch the object, or whose bounds it overlaps, wake up.
  void wakeTouching(const btCollisionObject& object);
  void wakeOverlapping(const btCollisionObject& object);
  void reportExcluded(const Collider& collider, const std::string& why);
  // A static object went into the broadphase or moved in it.
  void placedStatic();
  // Rebuilds the broadphase's tree of fixed objects where placing many made it deep.
  void balanceFixedObjects();

  Runtime* runtime_;
  std::unique_ptr<PhysicsEngine> engine_;
  Signal<double> substep_;
  Signal<double> stepped_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  double accumulator_ = 0.0;
  std::uint64_t stepCount_ = 0;
};

}  // namespace fw
