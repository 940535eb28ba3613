// The player's bus: one rigid body with the car controller, its sounds and the
// trigger handler, two bodies (buses 1 and 3, buses 2 and 4) with their doors and
// headlights, the points the passengers walk through, and the stop camera.

#include "content/gameplay/bus_door_closer.hpp"
#include "content/world/bus_model.hpp"
#include "content/gameplay/gameplay_build.hpp"
#include "content/gameplay/town_grid.hpp"
#include "engine/media/asset_library.hpp"
#include "engine/media/camera.hpp"
#include "engine/media/light.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/collision_group.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/level/player_collision_control.hpp"
#include "game/level/truck_load.hpp"
#include "vehicle/car_controller.hpp"
#include "vehicle/car_sounds.hpp"

namespace fareway {

namespace {

using namespace bus_frame;
constexpr float kMass = 11000.0f;  // kilograms

// One of the two bodies (buses 1 and 3, buses 2 and 4) with its door, and the
// headlights' beams and glow (off until a night level).
fw::GameObject& body(GameplayBuild& b, int index, fw::CarController& car, fw::GameObject*& door) {
  const GameplayAssets& a = b.look;
  const std::string n = std::to_string(index + 1);
  fw::GameObject& root =
      bus_model::build(b.library, *b.bus, "BusBody" + n, index, a.busBodies[static_cast<std::size_t>(index)],
                       "DoorBus" + n, car.tuning);
  door = root.find("DoorBus" + n);
  door->addComponent<BusDoorCloser>().car = &car;

  fw::GameObject& lights = build::child(root, "HeadLights", {0.0f, 0.8f, kFront - 0.1f});
  for (float x : {-0.8f, 0.8f}) {
    fw::GameObject& lamp =
        build::shape(lights, "Lamp", a.sphere, a.headlight, {x, 0.0f, 0.0f}, {0.36f, 0.18f, 0.1f});
    auto& beam = lamp.createChild("Beam").addComponent<fw::Light>();
    beam.type = fw::LightType::Spot;
    beam.range = 40.0f;
    beam.spotAngle = 50.0f;
    beam.intensity = 0.8f;
    beam.color = {1.0f, 0.95f, 0.8f, 1.0f};
  }
  lights.setActive(false);
  return root;
}

}  // namespace

void buildBus(GameplayBuild& b) {
  // The bus waits at the depot outside the grid until the level set-up places it.
  fw::GameObject& bus = b.scene->createRoot("Bus");
  bus.setTag("Player");
  bus.transform().setPosition({0.0f, kRideHeight, town::kDepotZ});
  b.bus = &bus;

  auto& body_ = bus.addComponent<fw::Rigidbody>();
  body_.setMass(kMass);
  body_.setCollisionGroup(fw::CollisionGroup::Vehicle);
  body_.setLinearDamping(0.02f);
  body_.setAngularDamping(0.2f);
  // Still while the briefing runs; the briefing's close lets it move.
  body_.setKinematic(true);
  auto& car = bus.addComponent<fw::CarController>();
  car.engineRunning = false;
  // The bus's own sounds follow its engine, brakes and tyres.
  auto& carSounds = bus.addComponent<fw::CarSounds>();
  fw::GameObject& sounds = build::child(bus, "BusSounds");
  carSounds.engine = &build::sound(sounds, "EngineSound", b.sounds.engineLoop, true);
  carSounds.tyres = &build::sound(sounds, "TyreSound", b.sounds.tyreScrub, true);
  carSounds.brakes = &build::sound(sounds, "BrakeSound", b.sounds.brakeHiss);
  auto& handler = bus.addComponent<PlayerCollisionControl>();
  b.handler = &handler;
  handler.Player = &bus;

  fw::GameObject& hull = build::child(bus, "Hull");
  hull.setTag("Player");
  hull.addComponent<fw::BoxCollider>(fw::Vec3(kWidth, kBodyHeight, kLength),
                                     fw::Vec3(0.0f, kBodyBottom + kBodyHeight * 0.5f, 0.0f));

  fw::GameObject* door1 = nullptr;
  fw::GameObject* door2 = nullptr;
  handler.BusBody1 = &body(b, 0, car, door1);
  handler.BusBody2 = &body(b, 1, car, door2);
  handler.DoorBus1 = door1;
  handler.DoorBus2 = door2;
  fw::AudioSource& doorShuts = build::sound(sounds, "DoorCloseSound", b.sounds.doorClose);
  for (fw::GameObject* door : {door1, door2}) door->getComponent<BusDoorCloser>()->sound = &doorShuts;
  handler.Body = {b.look.busBodies[0], b.look.busBodies[1]};
  for (fw::Texture* t : b.look.liveries) {
    handler.Buses_Textures.emplace_back(t);
    handler.BusTexture.emplace_back(t);
  }

  // Where the passengers walk: up to the door from the pavement, through the
  // doorway, along the aisle to four seats.
  fw::GameObject& points = build::child(bus, "BusPoints");
  const float ground = -kRideHeight;
  b.doorApproach = &build::child(points, "DoorApproach", {kWidth * 0.5f + 1.1f, ground, kDoorZ});
  b.doorOutside = &build::child(points, "DoorOutside", {kWidth * 0.5f + 0.3f, ground, kDoorZ});
  b.doorInside = &build::child(points, "DoorInside", {kWidth * 0.5f - 0.45f, kFloor, kDoorZ});
  b.aisleFront = &build::child(points, "AisleFront", {0.0f, kFloor, kDoorZ - 1.0f});
  for (int i = 0; i < 4; ++i) {
    const float z = 2.4f - 1.2f * static_cast<float>(i);
    b.aisle[i] = &build::child(points, "Aisle" + std::to_string(i + 1), {0.0f, kFloor, z});
    b.seats[i] = &build::child(points, "Seat" + std::to_string(i + 1), {i % 2 == 0 ? 0.7f : -0.7f, kFloor, z});
  }

  // The stop camera: on the pavement ahead of the door, looking back past
  // the open door at the waiting passengers and the shelter.
  fw::GameObject& stopCam = build::child(bus, "PassengerCam", {4.1f, 2.6f, kDoorZ + 5.0f});
  stopCam.transform().lookAt(bus.transform().transformPoint({1.0f, 1.1f, kDoorZ - 2.2f}));
  auto& cam = stopCam.addComponent<fw::Camera>();
  cam.depth = 2.0f;
  cam.fieldOfView = 55.0f;
  // A street tree can stand where the camera does: the near plane cuts away
  // what is nearer than the passengers, who wait 4 m off at the least.
  cam.nearClip = 2.5f;
  stopCam.setActive(false);
  handler.PassengerCam = &stopCam;

  b.truckLoad->Truck1 = &bus;
}

}  // namespace fareway
