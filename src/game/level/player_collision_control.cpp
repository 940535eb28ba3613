/*
 * Sets up the chosen bus at start and then answers each trigger volume by its tag. OnTriggerEnter
 * starts a sequence per contact, so a reaction that waits does not hold up the next one. Stops
 * freeze the bus and hand over to the door button, collectibles and checkpoints vanish with an
 * effect, weather zones run on their own timer, and a hurdle fails the level. The static Instance
 * is set in Start, so other scripts find it empty before that.
 */
#include "game/level/player_collision_control.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/shown.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"
#include "engine/physics/collider.hpp"
#include "game/level/game_play.hpp"
#include "game/level/level_seletion.hpp"
#include "game/level/truck_load.hpp"
#include "game/menu/main_menu_controller_orvanta_qx_ridemark.hpp"
#include "game/transport/bus_controls.hpp"

namespace fareway {

namespace {

void playSound(const fw::Ref<fw::AudioSource>& sound) {
  if (fw::AudioSource* s = sound.get()) s->play();
}

// Returns nullptr until TruckLoad has published itself or when it holds no camera.
fw::GameObject* chaseCamera() {
  TruckLoad* load = TruckLoad::Instance.get();
  return load != nullptr ? load->Cam.get() : nullptr;
}

// The bounds check lets a zone have fewer than two children; the absent ones are skipped.
void setChildShown(fw::GameObject& parent, std::size_t index, bool shown) {
  if (index < parent.childCount()) parent.child(index)->setActive(shown);
}

}  // namespace

void PlayerCollisionControl::reflectStatics(fw::Reflection& r) { r.field("Instance", Instance); }

void PlayerCollisionControl::reflect(fw::Reflection& r) {
  reflectStatics(r);
  r.field("Player", Player);
  r.field("DoorBus1", DoorBus1);
  r.field("DoorBus2", DoorBus2);
  r.field("PassengerCam", PassengerCam);
  r.field("PassengerPickUp", PassengerPickUp);
  r.field("DummyPickUpPassenger", DummyPickUpPassenger);
  r.field("DropPoint", DropPoint);
  r.field("isDoorPress", isDoorPress);
  r.field("isEngineButtonPressed", isEngineButtonPressed);
  r.field("BusTexture", BusTexture);
  r.field("FinishParticles", FinishParticles);
  r.field("Body", Body);
  r.field("Buses_Textures", Buses_Textures);
  r.field("BusArrivedMessage", BusArrivedMessage);
  r.field("AskingServicesMessage", AskingServicesMessage);
  r.field("noiseSound", noiseSound);
  r.field("BusBody1", BusBody1);
  r.field("BusBody2", BusBody2);
}

void PlayerCollisionControl::Start() {
  Instance = this;
  // A car number outside 1 to 4 leaves both bodies and the camera as the scene has them. Only the
  // second body needs its own follow pose.
  const int car = MainMenuControllerOrvantaQX_Ridemark::carNumber;
  if (car == 1 || car == 3) {
    setShown(BusBody1, true);
    setShown(BusBody2, false);
  } else if (car == 2 || car == 4) {
    setShown(BusBody1, false);
    setShown(BusBody2, true);
    bus::setFollowPose(chaseCamera(), kBody2CameraDistance, kBody2CameraHeight, kBody2CameraPitch);
  }
  StartSequence(SteeringVelocityOfBus());
}

fw::Sequence PlayerCollisionControl::SteeringVelocityOfBus() {
  co_await fw::Wait(kSteeringDelay);
  bus::setSteeringAssist(Player.get(), kSteeringAssist);
}

void PlayerCollisionControl::OnTriggerEnter(fw::Collider& other) {
  // Hands over a reference to the object, not the collider, because the sequence can outlive this
  // call and has to notice if the object is gone.
  StartSequence(OnTriggerEnterSequence(fw::Ref<fw::GameObject>(other.gameObject())));
}

// Swaps views for the stop: the passenger camera's object goes on, while the chase camera only
// stops rendering. PassengerPick swaps them back.
void PlayerCollisionControl::stopViewOn() {
  setShown(PassengerCam, true);
  bus::setRenderingCameraEnabled(chaseCamera(), false);
}

void PlayerCollisionControl::alignTo(fw::GameObject& stop) {
  fw::GameObject* bus = Player.get();
  if (bus == nullptr || stop.childCount() == 0) return;
  // The stop's first child supplies the heading; the bus keeps its position.
  bus->transform().setRotation(stop.child(0)->transform().rotation());
}

void PlayerCollisionControl::stopAt(fw::GameObject& stop, bool pickup) {
  GamePlay* controller = GamePlay::Instance.get();
  // The two stops differ in their voice and the order of their steps; they
  // leave the bus in the same state.
  if (pickup) {
    alignTo(stop);
    playSound(BusArrivedMessage);
    stopViewOn();
    if (controller != nullptr) {
      setShown(controller->DoorButton, true);
      controller->ControlDisable();
    }
  } else {
    playSound(AskingServicesMessage);
    stopViewOn();
    if (controller != nullptr) {
      controller->ControlDisable();
      setShown(controller->DoorButton, true);
    }
    alignTo(stop);
  }
  // An inactive volume cannot fire again, so the same stop is served once.
  stop.setActive(false);
  // Holds the bus still while passengers walk. PassengerPick clears this and restarts the engine
  // after a pick-up.
  bus::setKinematic(Player.get(), true);
  bus::killEngine(Player.get());
}

// Places the effect over this object's position at the moment of contact; an unset template spawns
// nothing.
void PlayerCollisionControl::spawnAbove(const fw::ObjectTemplate& effect) {
  if (!effect) return;
  const fw::Vec3 at = transform().position() + fw::Vec3(0.0f, kEffectRise, 0.0f);
  runtime().instantiate(effect, at, fw::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Runs in two phases: the zone's first two children show from 0 to 3 seconds, then the level's
// snow or rain from 3 to 18 seconds, counted from entry.
fw::Sequence PlayerCollisionControl::WeatherZone(fw::Ref<fw::GameObject> zone, bool snowZone) {
  if (fw::GameObject* z = zone.get()) {
    setChildShown(*z, 0, true);
    setChildShown(*z, 1, true);
  }
  co_await fw::Wait(kZoneEffectSeconds);
  // Resolved a second time because the zone may have been destroyed during the wait.
  if (fw::GameObject* z = zone.get()) {
    setChildShown(*z, 0, false);
    setChildShown(*z, 1, false);
  }
  LevelSeletion* level = LevelSeletion::Instance.get();
  // Kept across the next wait, so the object switched off is the same one that was switched on.
  // Without a LevelSeletion it stays empty.
  fw::Ref<fw::GameObject> weather = level == nullptr ? nullptr : (snowZone ? level->snow : level->rain);
  setShown(weather, true);
  co_await fw::Wait(kWeatherSeconds);
  setShown(weather, false);
}

fw::Sequence PlayerCollisionControl::OnTriggerEnterSequence(fw::Ref<fw::GameObject> other) {
  fw::GameObject* volume = other.get();
  if (volume == nullptr) co_return;
  // An object has one tag, so at most one of these applies.
  if (volume->compareTag("Pickup")) stopAt(*volume, true);
  if (volume->compareTag("Drop")) stopAt(*volume, false);
  if (volume->compareTag("Heart")) {
    volume->setActive(false);
    spawnAbove(CoinParticles);
  }
  // Starts a sequence of its own, so the weather's 18 seconds run apart from this one.
  if (volume->compareTag("Effect")) StartSequence(WeatherZone(other, false));
  if (volume->compareTag("Effect1")) StartSequence(WeatherZone(other, true));
  if (volume->compareTag("CheckPoint")) {
    volume->setActive(false);
    spawnAbove(explosionCheckPoint);
  }
  // The car stays active, so a later entry sounds again.
  if (volume->compareTag("TrafficCar")) playSound(noiseSound);
  if (volume->compareTag("hurdle")) {
    // The one wait in this sequence; the other tags are dealt with in the step that starts it.
    co_await fw::Wait(kHurdleDelay);
    if (GamePlay* controller = GamePlay::Instance.get()) controller->LevelFail(FailReason::HurdleHit);
  }
}

}  // namespace fareway
