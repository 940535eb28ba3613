// What a level puts along its route: hearts to collect, checkpoints,
// roadworks in the bus's lane, rain and snow zones, and parked cars.

#include "content/gameplay/level_parts.hpp"
#include "content/gameplay/route_geometry.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/particle_system.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace fareway::level_parts {

namespace {

constexpr float kCarMass = 1300.0f;     // kilograms
constexpr float kCarNear = 2.6f;        // metres the car's trigger reaches beyond its sides
constexpr float kParkedOffset = 6.0f;   // metres from the centre line to a parked car's middle

struct Spot {
  fw::Vec2 at{0.0f};       // on the centre line
  fw::Vec2 heading{0.0f};  // of the route there
};

Spot spotAt(const LevelLayout& level, float s) {
  const float first = route::length(level.toPickup);
  Spot p;
  p.at = s <= first ? route::pointAt(level.toPickup, s, &p.heading) : route::pointAt(level.toDrop, s - first, &p.heading);
  return p;
}

// An object standing at across metres right of the centre line, facing along the route.
fw::GameObject& placed(fw::GameObject& parent, const std::string& name, const Spot& p, float across, float y = 0.0f) {
  fw::GameObject& o = parent.createChild(name);
  o.transform().setPosition(town::ground(p.at + town::rightOf(p.heading) * across, y));
  o.transform().setEulerAngles({0.0f, town::yawOf(p.heading), 0.0f});
  return o;
}

void heart(GameplayBuild& b, fw::GameObject& parent, const Spot& p) {
  fw::GameObject& h = placed(parent, "Heart", p, town::kLaneOffset, 1.6f);
  h.setTag("Heart");
  h.addComponent<fw::SphereCollider>(1.3f).setTrigger(true);
  build::shape(h, "Left", b.look.sphere, b.look.heart, {-0.22f, 0.15f, 0.0f}, {0.55f, 0.55f, 0.3f});
  build::shape(h, "Right", b.look.sphere, b.look.heart, {0.22f, 0.15f, 0.0f}, {0.55f, 0.55f, 0.3f});
  build::shape(h, "Point", b.look.box, b.look.heart, {0.0f, -0.12f, 0.0f}, {0.5f, 0.5f, 0.28f}).transform().setLocalEulerAngles(
      {0.0f, 0.0f, 45.0f});
}

void checkpoint(GameplayBuild& b, fw::GameObject& parent, const Spot& p) {
  fw::GameObject& c = placed(parent, "CheckPoint", p, town::kLaneOffset);
  c.setTag("CheckPoint");
  c.addComponent<fw::BoxCollider>(fw::Vec3(6.0f, 4.0f, 1.5f), fw::Vec3(0.0f, 2.0f, 0.0f)).setTrigger(true);
  for (float x : {-3.4f, 3.4f}) build::shape(c, "Post", b.look.box, b.look.checkpoint, {x, 2.5f, 0.0f}, {0.3f, 5.0f, 0.3f});
  build::shape(c, "Banner", b.look.box, b.look.checkpoint, {0.0f, 4.8f, 0.0f}, {7.1f, 0.6f, 0.2f});
}

void hurdle(GameplayBuild& b, fw::GameObject& parent, const Spot& p) {
  // Roadworks across the bus's lane; the other lane stays clear.
  fw::GameObject& h = placed(parent, "Roadworks", p, town::kLaneOffset + 0.3f);
  h.setTag("hurdle");
  h.addComponent<fw::BoxCollider>(fw::Vec3(4.2f, 2.5f, 3.0f), fw::Vec3(0.0f, 1.25f, 0.0f)).setTrigger(true);
  build::shape(h, "Barrier", b.look.box, b.look.hurdle, {0.0f, 0.8f, 0.0f}, {4.0f, 0.5f, 0.15f});
  for (float x : {-1.8f, 1.8f}) build::shape(h, "Leg", b.look.box, b.look.metal, {x, 0.4f, 0.0f}, {0.1f, 0.8f, 0.5f});
  for (float z : {-1.2f, 1.2f}) {
    for (float x : {-1.5f, 0.0f, 1.5f}) {
      build::shape(h, "Cone", b.look.cylinder, b.look.hurdle, {x, 0.35f, z}, {0.35f, 0.7f, 0.35f});
    }
  }
}

void weatherZone(GameplayBuild& b, fw::GameObject& parent, const Spot& p, bool snow) {
  // Spans the road; its two effects, a burst of the weather and a sound, play while the bus passes.
  fw::GameObject& z = placed(parent, snow ? "SnowZone" : "RainZone", p, 0.0f);
  z.setTag(snow ? "Effect1" : "Effect");
  z.addComponent<fw::BoxCollider>(fw::Vec3(2.0f * town::kRoadHalfWidth, 6.0f, 8.0f), fw::Vec3(0.0f, 3.0f, 0.0f))
      .setTrigger(true);
  fw::GameObject& burst = build::child(z, "Burst", {0.0f, 9.0f, 0.0f});
  auto& ps = burst.addComponent<fw::ParticleSystem>();
  ps.shape = fw::EmitterShape::Box;
  ps.boxSize = {16.0f, 1.0f, 16.0f};
  ps.rateOverTime = snow ? 120.0f : 200.0f;
  ps.startSpeed = 0.0f;
  ps.startLifetime = snow ? 4.0f : 1.0f;
  ps.startSize = snow ? 0.2f : 0.08f;
  ps.gravity = {0.0f, snow ? -2.0f : -18.0f, 0.0f};
  ps.maxParticles = 300;
  ps.material = snow ? b.look.snow : b.look.rain;
  burst.setActive(false);
  fw::GameObject& sound = build::child(z, "Sound");
  auto& s = sound.addComponent<fw::AudioSource>();
  s.clip = snow ? b.sounds.wind : b.sounds.thunder;
  s.playOnAwake = true;
  sound.setActive(false);
}

void parkedCar(GameplayBuild& b, fw::GameObject& parent, const Spot& p, bool busSide, int look) {
  // Parked at a kerb facing the way traffic goes on that side.
  Spot where = p;
  if (!busSide) where.heading = -p.heading;
  fw::GameObject& car = placed(parent, "TrafficCar", where, kParkedOffset);
  auto& body = car.addComponent<fw::Rigidbody>();
  body.setMass(kCarMass);
  body.setAngularDamping(0.5f);
  car.addComponent<fw::BoxCollider>(fw::Vec3(1.8f, 1.3f, 4.2f), fw::Vec3(0.0f, 0.75f, 0.0f));
  fw::Material* paint = b.look.carPaints[static_cast<std::size_t>(look % 4)];
  build::shape(car, "Body", b.look.box, paint, {0.0f, 0.65f, 0.0f}, {1.8f, 0.7f, 4.2f});
  build::shape(car, "Cabin", b.look.box, b.look.glass, {0.0f, 1.25f, -0.3f}, {1.6f, 0.55f, 2.2f});
  for (float z : {-1.35f, 1.35f}) {
    for (float x : {-0.85f, 0.85f}) {
      build::shape(car, "Wheel", b.look.cylinder, b.look.tyre, {x, 0.33f, z}, {0.66f, 0.25f, 0.66f})
          .transform()
          .setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
  }
  // The volume that tells the bus it passes close.
  fw::GameObject& near = build::child(car, "Proximity");
  near.setTag("TrafficCar");
  near.addComponent<fw::BoxCollider>(fw::Vec3(1.8f + 2.0f * kCarNear, 2.0f, 7.0f), fw::Vec3(0.0f, 1.0f, 0.0f))
      .setTrigger(true);
}

}  // namespace

void routeItems(GameplayBuild& b, fw::GameObject& level, const LevelLayout& layout) {
  fw::GameObject& items = level.createChild("Route");
  for (float s : layout.hearts) heart(b, items, spotAt(layout, s));
  for (float s : layout.checkpoints) checkpoint(b, items, spotAt(layout, s));
  for (float s : layout.hurdles) hurdle(b, items, spotAt(layout, s));
  for (float s : layout.rainZones) weatherZone(b, items, spotAt(layout, s), false);
  for (float s : layout.snowZones) weatherZone(b, items, spotAt(layout, s), true);
  int look = layout.number;
  for (const TrafficSpot& t : layout.traffic) parkedCar(b, items, spotAt(layout, t.at), t.busSide, look++);
}

}  // namespace fareway::level_parts
