#pragma once

#include <optional>

#include "engine/core/math.hpp"

namespace fw {
class GameObject;
}

namespace fareway::scenario {

class ScenarioContext;

// A box in world space, metres.
struct WorldBox {
  fw::Vec3 min{0.0f};
  fw::Vec3 max{0.0f};
  fw::Vec3 centre() const { return (min + max) * 0.5f; }
  fw::Vec3 half() const { return (max - min) * 0.5f; }
  bool overlaps(const WorldBox& o) const;
};

// Where `enter`, `leave` and `touch` put the bus: moves of its transform (and
// so of its rigid body, before the next physics step), worked out from the
// world boxes around the colliders of the bus and of the target. The bus
// keeps its rotation; a dynamic bus is put down at rest.
class BusPlacement {
 public:
  static constexpr float kClearance = 1.0f;  // metres between the boxes after a leave
  static constexpr float kContact = 0.05f;   // metres the boxes overlap after a touch

  // The bus of the running game: the trigger handler's player object, else
  // the first active object tagged "Player"; null without one.
  static fw::GameObject* bus(ScenarioContext& ctx);

  // The box around the enabled colliders of object and its active
  // descendants: the trigger volumes, or (triggers false) the solid ones;
  // nullopt when it has none.
  static std::optional<WorldBox> boxOf(fw::GameObject& object, bool triggers);

  // The bus inside the target's volume (first outside it for one frame when it is in it already).
  static void enter(ScenarioContext& ctx, fw::GameObject& target);
  // The bus beside the target's volume, clear of it.
  static void leave(ScenarioContext& ctx, fw::GameObject& target);
  // The bus against the target, just touching it.
  static void touch(ScenarioContext& ctx, fw::GameObject& target);
  // The bus at that world pose, at rest.
  static void place(ScenarioContext& ctx, const fw::Vec3& position, const fw::Quat& rotation);
};

}  // namespace fareway::scenario
