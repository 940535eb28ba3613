#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/physics_event.hpp"

class btDispatcher;
class btPersistentManifold;

namespace fw {

class Collider;
class PhysicsWorld;

// Turns Bullet's contact manifolds after each internal step into begin and
// end changes per pair of colliders.
//
// A trigger pair touches while some contact point of the pair is at or below
// zero distance: the exact shapes overlap, not just their bounding boxes (which
// is all a ghost object would tell). A contact pair begins when the shapes
// touch and lasts while Bullet keeps any point for it or the two shapes'
// bounds stay within contactSlack of each other, so a body resting on the
// ground does not begin again with every jitter (Bullet drops the contact of a
// compound's part for a step whenever it rests exactly on the surface). Contacts count only with
// a dynamic body on one side (kinematic and static bodies do not collide).
class ContactTracker {
 public:
  static constexpr float contactSlack = 0.02f;  // metres

  void collect(const btDispatcher& dispatcher, const PhysicsWorld& world, std::uint64_t tick,
               std::vector<PhysicsEvent>& out);
  // Drops every pair with that collider, without events (it left the world).
  void forget(const Collider& collider);
  void clear() { pairs_.clear(); }
  std::size_t touchingPairs() const { return pairs_.size(); }

 private:
  struct Pair {
    std::uint64_t a = 0;  // serials, a < b
    std::uint64_t b = 0;
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    bool trigger = false;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool sameAs(const Pair& o) const { return a == o.a && b == o.b; }
  };
  // The deepest point of one manifold; what it says of the contact is only
  // worked out for a pair that begins.
  struct Sample {
    Pair pair;
    float distance = 0.0f;  // metres, negative when the shapes overlap
    const btPersistentManifold* manifold = nullptr;
    int point = 0;          // index of the deepest point in the manifold
    bool flipped = false;   // the manifold's body 0 is the pair's colliderB
  };

  bool wasTouching(const Pair& p) const;
  static bool near(const Collider& a, const Collider& b);
  // Point, normal (toward colliderA) and relative velocity of a beginning pair.
  static void describe(const Sample& s, PhysicsEvent& e);
  PhysicsEvent event(PhysicsEvent::Kind kind, const Pair& p, std::uint64_t tick) const;

  std::vector<Pair> pairs_;      // touching after the last step, sorted
  std::vector<Sample> samples_;  // scratch, kept for its capacity
  std::vector<Pair> current_;    // scratch
};

}  // namespace fw
