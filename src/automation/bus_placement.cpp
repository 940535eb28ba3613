/*
 * Moves the bus by comparing axis-aligned world boxes. Collider shapes are first reduced to points
 * that grow a WorldBox; enter, leave and touch then compute one offset from the two boxes and hand
 * it to moveBus, while place derives its offset from the wanted position. Boxes are measured
 * afresh in each operation and not stored, so they must be taken again after anything that moves
 * the bus. A missing bus or collider ends the command with a ScenarioError.
 */
#include "automation/bus_placement.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "automation/autopilot.hpp"
#include "automation/scenario_context.hpp"
#include "automation/scenario_error.hpp"
#include "automation/scene_walk.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_set_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace fareway::scenario {

namespace {

// The flag makes the first point the whole box. Growing from the default box instead would pull
// the world origin into each result.
void grow(WorldBox& box, bool& empty, const fw::Vec3& p) {
  if (empty) {
    box.min = box.max = p;
    empty = false;
    return;
  }
  box.min = glm::min(box.min, p);
  box.max = glm::max(box.max, p);
}

// The corners of a local box (centre, half size) under the object's transform.
void growByLocalBox(WorldBox& box, bool& empty, const fw::Mat4& toWorld, const fw::Vec3& centre,
                    const fw::Vec3& half) {
  // The three low bits of i pick the signs of x, y and z: i = 5 is +x, -y, +z. All eight corners
  // are needed because a rotation can make any of them the outermost one.
  for (int i = 0; i < 8; ++i) {
    const fw::Vec3 corner =
        centre + fw::Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    grow(box, empty, fw::Vec3(toWorld * fw::Vec4(corner, 1.0f)));
  }
}

void growByCollider(WorldBox& box, bool& empty, const fw::Collider& c) {
  const fw::Mat4 toWorld = c.transform().localToWorld();
  if (const auto* b = dynamic_cast<const fw::BoxCollider*>(&c)) {
    growByLocalBox(box, empty, toWorld, b->center(), b->size() * 0.5f);
  } else if (const auto* s = dynamic_cast<const fw::SphereCollider*>(&c)) {
    // A sphere goes in as its enclosing cube, so a turned object gets a box wider than the sphere:
    // radius 1 under a 45 degree yaw reaches about 1.41 along x and z.
    growByLocalBox(box, empty, toWorld, s->center(), fw::Vec3(s->radius()));
  } else if (const auto* k = dynamic_cast<const fw::CapsuleCollider*>(&c)) {
    fw::Vec3 half(k->radius());
    const int axis = k->axis() == fw::CapsuleAxis::X ? 0 : k->axis() == fw::CapsuleAxis::Y ? 1 : 2;
    // The height includes the round ends: radius 0.5 and height 2 give a half length of 1. A
    // height below the diameter falls back to the radius, which leaves a sphere.
    half[axis] = std::max(k->radius(), k->height() * 0.5f);
    growByLocalBox(box, empty, toWorld, k->center(), half);
  } else if (const auto* m = dynamic_cast<const fw::MeshCollider*>(&c)) {
    // The vertices themselves are used, which gives a tighter box than turning the corners of a
    // local one.
    for (const fw::Vec3& v : m->vertices())
      grow(box, empty, fw::Vec3(toWorld * fw::Vec4(v + m->center(), 1.0f)));
  } else if (const auto* set = dynamic_cast<const fw::BoxSetCollider*>(&c)) {
    for (const fw::BoxSetCollider::Box& part : set->boxes()) {
      // Read from the right: the part is yawed about its own centre, shifted to its place, then
      // taken to the world. Its centre is thus already in the matrix, and the box below is given
      // around zero.
      const fw::Mat4 turned = toWorld * glm::translate(fw::Mat4(1.0f), part.centre + set->center()) *
                              glm::mat4_cast(fw::quatFromEuler(fw::Vec3(0.0f, part.yaw, 0.0f)));
      growByLocalBox(box, empty, turned, fw::Vec3(0.0f), part.size * 0.5f);
    }
  }
}

// For callers that cannot go on without a box: the empty result becomes an error that names the
// object and, through what, the kind of collider it lacks.
WorldBox requireBox(fw::GameObject& object, bool triggers, const char* what) {
  std::optional<WorldBox> box = BusPlacement::boxOf(object, triggers);
  if (!box) throw ScenarioError(pathOf(object) + " has no " + what);
  return *box;
}

fw::GameObject& requireBus(ScenarioContext& ctx) {
  fw::GameObject* bus = BusPlacement::bus(ctx);
  if (bus == nullptr) throw ScenarioError("there is no bus to place: no active object is tagged \"Player\"");
  return *bus;
}

// Moves the bus by delta and puts a moving body at rest.
void moveBus(fw::GameObject& bus, const fw::Vec3& delta) {
  bus.transform().setPosition(bus.transform().position() + delta);
  // Speed left over from before the move would carry the bus away from its new spot in the next
  // physics step.
  if (auto* body = bus.getComponent<fw::Rigidbody>(); body != nullptr && !body->isKinematic()) {
    body->setVelocity(fw::Vec3(0.0f));
    body->setAngularVelocity(fw::Vec3(0.0f));
  }
}

// The horizontal axis (x or z) along which the bus leaves the target with
// the shorter move, and the side of the target it ends up on.
std::pair<int, float> sideOf(const WorldBox& bus, const WorldBox& target) {
  int best = 0;
  float bestSign = 1.0f;
  float bestMove = INFINITY;
  // Example: target x 0..10, z 0..4 and bus x 1..3, z 2..4. On x the bus lies on the low side and
  // needs |0 - 3| = 3; on z it lies on the high side and needs |4 - 2| = 2, so the result is axis
  // 2, sign +1. A tie keeps x, which is tried first.
  for (int axis : {0, 2}) {
    const float sign = bus.centre()[axis] >= target.centre()[axis] ? 1.0f : -1.0f;
    const float edge = sign > 0 ? target.max[axis] : target.min[axis];
    const float busEdge = sign > 0 ? bus.min[axis] : bus.max[axis];
    const float move = std::fabs(edge - busEdge);
    if (move < bestMove) {
      best = axis;
      bestSign = sign;
      bestMove = move;
    }
  }
  return {best, bestSign};
}

// A vertical move that makes the boxes share some height, none when they do.
float verticalFit(const WorldBox& bus, const WorldBox& target) {
  // Bus and target that already share height keep the bus at its level, so it is not lifted off
  // the road or sunk into it. Otherwise their centres are brought to the same height.
  if (bus.max.y > target.min.y && bus.min.y < target.max.y) return 0.0f;
  return target.centre().y - bus.centre().y;
}

}  // namespace

bool WorldBox::overlaps(const WorldBox& o) const {
  // One separated axis is enough to rule out an overlap. Faces that merely meet count as separate.
  for (int i = 0; i < 3; ++i) {
    if (max[i] <= o.min[i] || min[i] >= o.max[i]) return false;
  }
  return true;
}

fw::GameObject* BusPlacement::bus(ScenarioContext& ctx) {
  // The handler's bus is passed over while it is inactive, and the search by tag decides then.
  if (fw::GameObject* b = Autopilot::bus(); b != nullptr && b->activeInHierarchy()) return b;
  return ctx.runtime().findWithTag("Player");
}

std::optional<WorldBox> BusPlacement::boxOf(fw::GameObject& object, bool triggers) {
  std::vector<fw::Collider*> colliders;
  object.collectComponentsInChildren(colliders);
  WorldBox box;
  bool empty = true;
  for (const fw::Collider* c : colliders) {
    if (!c->enabled() || c->isTrigger() != triggers) continue;
    growByCollider(box, empty, *c);
  }
  if (empty) return std::nullopt;
  return box;
}

void BusPlacement::enter(ScenarioContext& ctx, fw::GameObject& target) {
  fw::GameObject& b = requireBus(ctx);
  const WorldBox volume = requireBox(target, true, "trigger volume");
  if (requireBox(b, false, "collider").overlaps(volume)) {
    // Out for one frame, so that the entry counts again.
    leave(ctx, target);
    ctx.runFrame();
  }
  // Measured again because the branch above may have moved the bus and run a frame, which makes
  // the earlier box stale.
  const WorldBox bus = requireBox(b, false, "collider");
  fw::Vec3 delta = volume.centre() - bus.centre();
  delta.y = verticalFit(bus, volume);
  moveBus(b, delta);
}

void BusPlacement::leave(ScenarioContext& ctx, fw::GameObject& target) {
  fw::GameObject& b = requireBus(ctx);
  const WorldBox volume = requireBox(target, true, "trigger volume");
  const WorldBox bus = requireBox(b, false, "collider");
  if (!bus.overlaps(volume)) return;
  const auto [axis, sign] = sideOf(bus, volume);
  fw::Vec3 delta(0.0f);
  // With the volume ending at 4 and the bus starting at 2 on the high side, the move is 4 + 1 - 2
  // = 3: the bus then starts at 5, kClearance away.
  delta[axis] = sign > 0 ? volume.max[axis] + kClearance - bus.min[axis]
                         : volume.min[axis] - kClearance - bus.max[axis];
  moveBus(b, delta);
}

void BusPlacement::touch(ScenarioContext& ctx, fw::GameObject& target) {
  fw::GameObject& b = requireBus(ctx);
  const WorldBox solid = requireBox(target, false, "collider");
  const WorldBox bus = requireBox(b, false, "collider");
  const auto [axis, sign] = sideOf(bus, solid);
  const int across = axis == 0 ? 2 : 0;
  fw::Vec3 delta(0.0f);
  // With the solid ending at 4 and the bus starting at 7, the move is 4 - 0.05 - 7 = -3.05: the
  // bus then starts at 3.95 and overlaps by kContact, enough for the boxes to intersect.
  delta[axis] =
      sign > 0 ? solid.max[axis] - kContact - bus.min[axis] : solid.min[axis] + kContact - bus.max[axis];
  // Lining up the centres on the other horizontal axis keeps the bus from passing beside the
  // target without meeting it.
  delta[across] = solid.centre()[across] - bus.centre()[across];
  delta.y = verticalFit(bus, solid);
  moveBus(b, delta);
}

void BusPlacement::place(ScenarioContext& ctx, const fw::Vec3& position, const fw::Quat& rotation) {
  fw::GameObject& b = requireBus(ctx);
  // Turned first, and the offset is taken from the position read afterwards, so the bus ends at
  // the given position. moveBus also puts it at rest.
  b.transform().setRotation(rotation);
  moveBus(b, position - b.transform().position());
}

}  // namespace fareway::scenario
