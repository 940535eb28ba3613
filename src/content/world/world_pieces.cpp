/*
 * Builds the world's props as small object trees. Each builder places a root, hangs drawn meshes
 * below it with part(), and adds the colliders, tags and scripts the prop needs; what turns gets a
 * pivot object of its own. Sizes are mostly put on the drawn children, so offsets and colliders on
 * the roots can be written in metres. The raised road's slabs, raisedHeight() and raisedLowEnd()
 * describe the same ramp profile and must change together.
 */
#include "content/world/world_pieces.hpp"

#include <algorithm>
#include <cmath>

#include "engine/media/animator.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/box_set_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/level/moving_textures.hpp"
#include "game/level/player_fall.hpp"
#include "game/transport/animation_control.hpp"
#include "game/transport/collision_detect.hpp"
#include "game/transport/endless_traffic_move.hpp"
#include "game/transport/object_rotation.hpp"
#include "game/transport/traffic_data.hpp"
#include "game/transport/traffic_trigger.hpp"

namespace fareway::world {

namespace {

constexpr float kCarMass = 1300.0f;  // kilograms
// Metres the car's volume reaches beyond its sides: a bus passing in the other lane is inside it.
constexpr float kCarNear = 4.6f;
constexpr float kFallStep = 1.5f;      // metres of drop below which leaving a raised road is no fall
constexpr float kSignTurn = 60.0f;     // degrees per second
constexpr float kSailTurn = 45.0f;     // degrees per second
constexpr float kWaterScroll = 0.25f;  // texture repeats per second
constexpr float kBeltScroll = 0.5f;    // texture repeats per second
constexpr float kAdvertScroll = 0.1f;  // texture repeats per second

// Sets no scale, so the offsets of children and the sizes of colliders added to the result are not
// stretched by it.
fw::GameObject& placed(fw::GameObject& parent, std::string name, const fw::Vec3& position, float yaw) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.transform().setLocalPosition(position);
  if (yaw != 0.0f) o.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

// The boxes (in the object's frame) that stop the bus and keep the chase
// camera out, as one collider; what spins, the box it sweeps.
void blocks(fw::GameObject& o, std::vector<fw::BoxSetCollider::Box> boxes) {
  o.addComponent<fw::BoxSetCollider>(std::move(boxes));
}

fw::GameObject& scrolling(fw::GameObject& o, float speed) {
  o.addComponent<MovingTextures>().speed = speed;
  return o;
}

}  // namespace

// The scale sits on the new child itself and acts along the mesh's own axes, before the turn by
// euler. Anything hung below the result would be stretched too, so moving groups use a plain pivot
// object with parts under it.
fw::GameObject& part(fw::GameObject& parent, std::string name, fw::Mesh* mesh, fw::Material* material,
                     const fw::Vec3& position, const fw::Vec3& size, const fw::Vec3& euler) {
  fw::GameObject& o = parent.createChild(std::move(name));
  o.transform().setLocalPosition(position);
  if (euler != fw::Vec3(0.0f)) o.transform().setLocalEulerAngles(euler);
  o.transform().setLocalScale(size);
  o.addComponent<fw::MeshRenderer>(mesh, material);
  return o;
}

fw::GameObject& gate(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                     float halfWidth) {
  // The guard and then the barrier must be the first two children created, since their child
  // numbers are part of this piece's contract; add new children after them.
  fw::GameObject& g = placed(parent, "Gate", position, yaw);

  fw::GameObject& guard = placed(g, "Guard", {halfWidth + 2.2f, 0.0f, -1.5f}, -90.0f);
  part(guard, "Body", a.box, a.uniform, {0.0f, 1.05f, 0.0f}, {0.6f, 1.1f, 0.35f});
  part(guard, "Legs", a.box, a.uniform, {0.0f, 0.25f, 0.0f}, {0.5f, 0.5f, 0.3f});
  part(guard, "Head", a.sphere, a.skin, {0.0f, 1.85f, 0.0f}, {0.38f, 0.42f, 0.38f});
  part(guard, "Cap", a.cylinder, a.uniform, {0.0f, 2.08f, 0.0f}, {0.4f, 0.1f, 0.4f});
  // An unscaled pivot at the shoulder. The sleeve hangs from it, so turning the pivot swings the
  // whole arm, and its name has to match the target of the guard's clips.
  fw::GameObject& arm = guard.createChild("Arm");
  arm.transform().setLocalPosition({0.38f, 1.55f, 0.0f});
  part(arm, "Sleeve", a.box, a.uniform, {0.0f, -0.32f, 0.0f}, {0.14f, 0.65f, 0.14f});
  guard.addComponent<fw::Animator>(a.guard);

  fw::GameObject& barrier = placed(g, "Barrier", {halfWidth + 0.6f, 0.0f, 0.0f}, 0.0f);
  part(barrier, "Post", a.box, a.hut, {0.0f, 0.55f, 0.0f}, {0.4f, 1.1f, 0.4f});
  fw::GameObject& boom = barrier.createChild("Arm");
  boom.transform().setLocalPosition({0.0f, 1.0f, 0.0f});
  // The pole's centre is half its length from the pivot, so it turns about its end. With halfWidth
  // 7 the pivot is at x = 7.6 and the pole reaches from there to -6.4.
  part(boom, "Pole", a.box, a.hazard, {-halfWidth, 0.0f, 0.0f}, {2.0f * halfWidth, 0.16f, 0.16f});
  barrier.addComponent<fw::Animator>(a.barrier);

  fw::GameObject& hut = placed(g, "Hut", {halfWidth + 4.0f, 0.0f, 1.5f}, 0.0f);
  part(hut, "Walls", a.box, a.hut, {0.0f, 1.2f, 0.0f}, {2.2f, 2.4f, 2.2f});
  part(hut, "Roof", a.box, a.uniform, {0.0f, 2.5f, 0.0f}, {2.6f, 0.2f, 2.6f});
  part(hut, "Window", a.box, a.glass, {-1.11f, 1.5f, 0.0f}, {0.02f, 0.8f, 1.4f});
  // One 2.6 m cube standing on the ground covers walls and roof: the roof is 2.6 m wide and its
  // top is at 2.5 + 0.1 = 2.6 m.
  hut.addComponent<fw::BoxCollider>(fw::Vec3(2.6f), fw::Vec3(0.0f, 1.3f, 0.0f));

  auto& sound = g.createChild("BarrierSound").addComponent<fw::AudioSource>();
  sound.clip = a.barrierUp;
  // The volume spans the road's width and 5 m either side of the gate line. It sits on the root
  // beside AnimationControl.
  g.addComponent<fw::BoxCollider>(fw::Vec3(2.0f * halfWidth, 4.0f, 10.0f), fw::Vec3(0.0f, 2.0f, 0.0f))
      .setTrigger(true);
  g.addComponent<AnimationControl>().barrierUp = &sound;
  return g;
}

fw::GameObject& blinkingObstacle(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position,
                                 bool barrel) {
  const fw::Vec3 size = barrel ? fw::Vec3(0.9f, 1.1f, 0.9f) : fw::Vec3(0.35f, 1.0f, 0.35f);
  fw::GameObject& o =
      placed(parent, barrel ? "Barrel" : "Bollard", position + fw::Vec3(0.0f, size.y * 0.5f, 0.0f), 0.0f);
  o.transform().setLocalScale(size);
  o.addComponent<fw::MeshRenderer>(a.cylinder, a.obstacle);
  // Unlike the other pieces, the root itself is scaled here, so a unit box is meant to grow with
  // it to the size of the drum. Writing the size in metres would apply it twice.
  o.addComponent<fw::BoxCollider>(fw::Vec3(1.0f));
  o.addComponent<CollisionDetect>();
  return o;
}

fw::GameObject& fallSurface(fw::GameObject& parent, const fw::Vec3& top, const fw::Vec3& size) {
  fw::GameObject& o = placed(parent, "FallSurface", top, 0.0f);
  // The box is centred half its depth below the given point, which puts its top face at that
  // height: a depth of 2 reaches from 0 down to -2.
  o.addComponent<fw::BoxCollider>(size, fw::Vec3(0.0f, -size.y * 0.5f, 0.0f));
  o.addComponent<PlayerFall>();
  return o;
}

fw::GameObject& windmill(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw) {
  fw::GameObject& w = placed(parent, "Windmill", position, yaw);
  part(w, "Tower", a.cylinder, a.hut, {0.0f, 5.0f, 0.0f}, {2.4f, 10.0f, 2.4f});
  part(w, "Cap", a.box, a.uniform, {0.0f, 10.4f, 0.0f}, {2.0f, 1.2f, 2.6f});
  fw::GameObject& hub = w.createChild("Sails");
  hub.transform().setLocalPosition({0.0f, 10.4f, 1.5f});
  for (int i = 0; i < 4; ++i) {
    fw::GameObject& arm = hub.createChild("Sail");
    // Turning the parent rather than the blade lets all four share one offset: each blade runs
    // from 0.4 to 6.0 m out from the hub, at 0, 90, 180 and 270 degrees.
    arm.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f * static_cast<float>(i)});
    part(arm, "Blade", a.box, a.blade, {0.0f, 3.2f, 0.0f}, {1.1f, 5.6f, 0.08f});
  }
  auto& spin = hub.addComponent<ObjectRotation>();
  spin.speed = kSailTurn;
  spin.z = true;
  // The boxes belong to the root, so they stay still while the hub turns. The 12 m square follows
  // from the 6 m reach of the sails; its lower edge is 10.4 - 6 = 4.4 m up.
  blocks(w, {{{0.0f, 5.0f, 0.0f}, {2.4f, 10.0f, 2.4f}}, {{0.0f, 10.4f, 0.8f}, {12.0f, 12.0f, 3.0f}}});
  return w;
}

fw::GameObject& spinningSign(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position) {
  fw::GameObject& s = placed(parent, "SpinningSign", position, 0.0f);
  part(s, "Pole", a.cylinder, a.post, {0.0f, 2.0f, 0.0f}, {0.15f, 4.0f, 0.15f});
  fw::GameObject& panel = s.createChild("Panel");
  panel.transform().setLocalPosition({0.0f, 4.6f, 0.0f});
  part(panel, "Face", a.box, a.advert, fw::Vec3(0.0f), {2.2f, 1.2f, 0.1f});
  auto& spin = panel.addComponent<ObjectRotation>();
  spin.speed = kSignTurn;
  spin.y = true;
  // The panel's box is as deep as it is wide, 2.2 m, because the thin face sweeps that depth as it
  // turns.
  blocks(s, {{{0.0f, 2.0f, 0.0f}, {0.3f, 4.0f, 0.3f}}, {{0.0f, 4.6f, 0.0f}, {2.2f, 1.2f, 2.2f}}});
  return s;
}

fw::GameObject& advertBoard(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position,
                            float yaw) {
  fw::GameObject& b = placed(parent, "AdvertBoard", position, yaw);
  for (float x : {-2.6f, 2.6f}) part(b, "Leg", a.box, a.post, {x, 1.8f, 0.0f}, {0.25f, 3.6f, 0.25f});
  part(b, "Frame", a.box, a.post, {0.0f, 4.9f, 0.05f}, {7.0f, 3.0f, 0.15f});
  // The panels' back meets the frame's front at z = -0.025, so the adverts show towards local -Z.
  scrolling(part(b, "Panels", a.box, a.advert, {0.0f, 4.9f, -0.05f}, {6.6f, 2.6f, 0.05f}), kAdvertScroll);
  blocks(b, {{{-2.6f, 1.7f, 0.0f}, {0.25f, 3.4f, 0.25f}},
             {{2.6f, 1.7f, 0.0f}, {0.25f, 3.4f, 0.25f}},
             {{0.0f, 4.9f, 0.0f}, {7.0f, 3.0f, 0.25f}}});
  return b;
}

fw::GameObject& river(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& centre,
                      const fw::Vec2& size, float yaw) {
  fw::GameObject& r = placed(parent, "River", centre, yaw);
  scrolling(part(r, "Water", a.box, a.water, fw::Vec3(0.0f), {size.x, 0.02f, size.y}), kWaterScroll);
  for (float side : {-0.5f, 0.5f}) {
    // The offset puts each bank's inner edge on the water's edge: for a width of 10 the centre is
    // at 5.5 and the bank covers 5 to 6.
    part(r, "Bank", a.box, a.deck, {side * (size.x + 1.0f), 0.05f, 0.0f}, {1.0f, 0.12f, size.y});
  }
  return r;
}

fw::GameObject& conveyor(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                         float length) {
  fw::GameObject& c = placed(parent, "Conveyor", position, yaw);
  part(c, "Frame", a.box, a.post, {0.0f, 0.45f, 0.0f}, {1.6f, 0.9f, length});
  // The belt's slats run along its length: the texture scrolls along u, so the belt is laid across.
  scrolling(part(c, "Belt", a.box, a.belt, {0.0f, 0.92f, 0.0f}, {length, 0.04f, 1.4f}, {0.0f, 90.0f, 0.0f}),
            kBeltScroll);
  for (int i = 0; i < 3; ++i) {
    // Crates stand at -0.3, 0 and 0.3 of the length, so at -3, 0 and 3 for 10 m. Below about 2.7 m
    // the 0.8 m crates would overlap.
    const float z = (static_cast<float>(i) - 1.0f) * length * 0.3f;
    part(c, "Crate", a.box, a.hut, {0.0f, 1.3f, z}, {0.8f, 0.7f, 0.8f});
  }
  // The height takes in the crates, whose tops are at 1.3 + 0.35 = 1.65 m.
  c.addComponent<fw::BoxCollider>(fw::Vec3(1.6f, 1.65f, length), fw::Vec3(0.0f, 0.825f, 0.0f));
  return c;
}

fw::GameObject& trafficCar(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                           int paint, float speed) {
  fw::GameObject& car = placed(parent, "TrafficCar", position, yaw);
  auto& body = car.addComponent<fw::Rigidbody>();
  body.setMass(kCarMass);
  body.setAngularDamping(0.5f);
  car.addComponent<fw::BoxCollider>(fw::Vec3(1.8f, 1.3f, 4.2f), fw::Vec3(0.0f, 0.75f, 0.0f));
  car.addComponent<TrafficTrigger>();
  car.addComponent<TrafficData>();
  if (speed > 0.0f) car.addComponent<EndlessTrafficMove>().speed = speed;
  // The cast comes before the remainder, so a negative paint number still gives an index from 0 to
  // 3.
  part(car, "Body", a.box, a.carPaints[static_cast<std::size_t>(paint) % 4], {0.0f, 0.65f, 0.0f},
       {1.8f, 0.7f, 4.2f});
  part(car, "Cabin", a.box, a.glass, {0.0f, 1.25f, -0.3f}, {1.6f, 0.55f, 2.2f});
  for (float z : {-1.35f, 1.35f}) {
    for (float x : {-0.85f, 0.85f}) {
      // The cylinder stands upright by default; 90 degrees about Z lays its axis across the car.
      // The centre height of 0.33 is the wheel's radius, so it touches the ground.
      part(car, "Wheel", a.cylinder, a.tyre, {x, 0.33f, z}, {0.66f, 0.25f, 0.66f}, {0.0f, 0.0f, 90.0f});
    }
  }
  // The volume that tells the bus, and the car, that they are side by side.
  fw::GameObject& near = car.createChild("Proximity");
  near.setTag("TrafficCar");
  // The width is 1.8 + 2 x 4.6 = 11 m, or 5.5 m each side of the car's centre. The tag is on this
  // child, not on the car's root.
  near.addComponent<fw::BoxCollider>(fw::Vec3(1.8f + 2.0f * kCarNear, 2.0f, 7.0f), fw::Vec3(0.0f, 1.0f, 0.0f))
      .setTrigger(true);
  return car;
}

fw::GameObject& heart(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position) {
  // The given position is the ground below the heart; raised by 1.6 m, the 1.3 m trigger sphere
  // covers heights from 0.3 to 2.9 m.
  fw::GameObject& h = placed(parent, "Heart", position + fw::Vec3(0.0f, 1.6f, 0.0f), 0.0f);
  h.setTag("Heart");
  h.addComponent<fw::SphereCollider>(1.3f).setTrigger(true);
  part(h, "Left", a.sphere, a.heart, {-0.22f, 0.15f, 0.0f}, {0.55f, 0.55f, 0.3f});
  part(h, "Right", a.sphere, a.heart, {0.22f, 0.15f, 0.0f}, {0.55f, 0.55f, 0.3f});
  part(h, "Point", a.box, a.heart, {0.0f, -0.12f, 0.0f}, {0.5f, 0.5f, 0.28f}, {0.0f, 0.0f, 45.0f});
  auto& spin = h.addComponent<ObjectRotation>();
  spin.speed = 90.0f;
  spin.y = true;
  return h;
}

fw::GameObject& hurdle(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                       const fw::Vec3& size) {
  fw::GameObject& h = placed(parent, "Roadworks", position, yaw);
  h.setTag("hurdle");
  h.addComponent<fw::BoxCollider>(size, fw::Vec3(0.0f, size.y * 0.5f, 0.0f)).setTrigger(true);
  part(h, "Barrier", a.box, a.hazard, {0.0f, 0.8f, 0.0f}, {size.x, 0.4f, 0.12f});
  // About one cone per 1.5 m of depth, each in the middle of an equal share: a depth of 6 gives
  // four, at -2.25, -0.75, 0.75 and 2.25. The minimum of two also keeps the divisor above zero for
  // short roadworks.
  const int cones = std::max(2, static_cast<int>(size.z / 1.5f));
  for (int i = 0; i < cones; ++i) {
    const float z = -size.z * 0.5f + size.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(cones);
    part(h, "Cone", a.cylinder, a.hazard, {0.0f, 0.35f, z}, {0.35f, 0.7f, 0.35f});
  }
  return h;
}

float raisedHeight(const RaisedRoad& s, float along) {
  if (along <= 0.0f || along >= s.length) return 0.0f;
  // Measuring from the nearer end lets one formula serve both ramps. With the default shape, 10 m
  // along gives 4 x 10 / 40 = 1 m, and 115 m along gives 0.5 m. The comparison comes first, so a
  // ramp length of 0 is never divided by.
  const float fromEnd = std::min(along, s.length - along);
  return fromEnd >= s.rampLength ? s.height : s.height * fromEnd / s.rampLength;
}

// The distance at which the ramp has climbed kFallStep: 40 x 1.5 / 4 = 15 m for the default shape.
// The height must be above 0.
float raisedLowEnd(const RaisedRoad& s) { return s.rampLength * kFallStep / s.height; }

fw::GameObject& raisedRoad(fw::GameObject& parent, const WorldAssets& a, const fw::Vec3& position, float yaw,
                           const RaisedRoad& s) {
  fw::GameObject& r = placed(parent, "RaisedRoad", position, yaw);
  constexpr float kThickness = 0.6f;  // metres of deck and ramp slab
  const float width = 2.0f * s.halfWidth;
  const float slope = std::atan2(s.height, s.rampLength);
  const float rampSpan = std::sqrt(s.height * s.height + s.rampLength * s.rampLength);
  // A ramp: a slab whose top face runs from the ground at one end to the deck at the other.
  auto ramp = [&](const char* name, float startZ, float direction) {
    const float midZ = startZ + direction * s.rampLength * 0.5f;
    fw::GameObject& slab = r.createChild(name);
    // A positive turn about X dips the +Z end, so the ramp that climbs towards +Z needs the
    // negative angle and the one coming down the positive.
    const fw::Quat tilt = glm::angleAxis(-direction * slope, fw::Vec3(1.0f, 0.0f, 0.0f));
    const fw::Vec3 normal = tilt * fw::Vec3(0.0f, 1.0f, 0.0f);
    // The middle of the top face belongs at half the height. Moving back along the tilted normal,
    // not straight down, keeps that face in line with the ground and the deck edge.
    slab.transform().setLocalPosition(fw::Vec3(0.0f, s.height * 0.5f, midZ) - normal * (kThickness * 0.5f));
    slab.transform().setLocalRotation(tilt);
    slab.addComponent<fw::BoxCollider>(fw::Vec3(width, kThickness, rampSpan));
    part(slab, "Surface", a.box, a.road, fw::Vec3(0.0f), {width, kThickness, rampSpan});
  };
  ramp("RampUp", 0.0f, 1.0f);
  ramp("RampDown", s.length, -1.0f);
  const float deckLength = s.length - 2.0f * s.rampLength;
  if (deckLength > 0.0f) {
    fw::GameObject& deck = r.createChild("Deck");
    // The centre is half a slab below the deck height, so the top face meets the upper ends of the
    // ramps.
    deck.transform().setLocalPosition({0.0f, s.height - kThickness * 0.5f, s.length * 0.5f});
    deck.addComponent<fw::BoxCollider>(fw::Vec3(width, kThickness, deckLength));
    part(deck, "Surface", a.box, a.road, fw::Vec3(0.0f), {width, kThickness, deckLength});
    part(deck, "Line", a.box, a.marking, {0.0f, kThickness * 0.5f + 0.01f, 0.0f}, {0.18f, 0.01f, deckLength});
    // With the default shape the rows stand at 46, 58 and 70 m; 82 is past the limit of 79. Each
    // pillar rises from the ground to the underside of the deck.
    for (float z = s.rampLength + 6.0f; z < s.length - s.rampLength - 1.0f; z += 12.0f) {
      for (float x : {-s.halfWidth + 1.0f, s.halfWidth - 1.0f}) {
        part(r, "Pillar", a.cylinder, a.deck, {x, (s.height - kThickness) * 0.5f, z},
             {1.0f, s.height - kThickness, 1.0f});
      }
    }
  }
  const float low = raisedLowEnd(s);
  // Leaves out the low stretch at both ends: by default it is 120 - 2 x 15 = 90 m long, from 15 to
  // 105 m, with its top level with the ramps' feet.
  fallSurface(r, {0.0f, 0.0f, s.length * 0.5f}, {2.0f * s.fallReach, 2.0f, s.length - 2.0f * low});
  return r;
}

}  // namespace fareway::world
