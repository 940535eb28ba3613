#pragma once

namespace fw {

// Bullet collision filter bits. Every collider is put in one group by the
// physics world; two objects meet only if each one's group is in the other's
// mask. Static colliders and static triggers never meet each other (nothing
// moves them), everything else meets everything.
struct CollisionGroup {
  static constexpr int Static = 1 << 0;       // colliders with no rigid body above them
  static constexpr int Dynamic = 1 << 1;      // colliders of rigid bodies, dynamic or kinematic (the default)
  static constexpr int Trigger = 1 << 2;      // trigger volumes with no rigid body above them
  static constexpr int BodyTrigger = 1 << 3;  // trigger volumes carried by a rigid body
  static constexpr int Vehicle = 1 << 4;      // a raycast vehicle's chassis (Rigidbody::setCollisionGroup)
  static constexpr int Query = 1 << 5;        // the group of a ray or shape query; every object accepts it
  // Static colliders that only block lines of sight (Collider::setSightOnly).
  static constexpr int Sight = 1 << 6;
  static constexpr int All = -1;
};

// Masks for queries (the ray's mask in a ray test; the ray's group should be
// CollisionGroup::Query).
struct CollisionMask {
  static constexpr int All = -1;
  // Everything solid, triggers excluded: lines of sight, ground probes.
  static constexpr int Solid = CollisionGroup::Static | CollisionGroup::Dynamic | CollisionGroup::Vehicle;
  // What a wheel may stand on: solid objects, but no trigger volume (a stop
  // volume over the road must not lift the wheels) and no vehicle chassis
  // (its own above all).
  static constexpr int WheelRay = CollisionGroup::Static | CollisionGroup::Dynamic;
  static constexpr int Triggers = CollisionGroup::Trigger | CollisionGroup::BodyTrigger;
  // What a camera cannot see through: everything solid and the sight-only
  // colliders (a tree's crown, which nothing bumps into).
  static constexpr int Sight = Solid | CollisionGroup::Sight;
};

}  // namespace fw
