#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_source.hpp"
#include "engine/media/material.hpp"
#include "engine/media/texture.hpp"

namespace fw {
class Collider;
class Reflection;
}  // namespace fw

namespace fareway {

// The bus's trigger handler. Holds the scene references of the passenger
// run for the other gameplay scripts, shows the chosen bus's body, and reacts
// to the trigger volumes the bus enters: stops, collectibles, weather zones,
// checkpoints, traffic and hurdles.
class PlayerCollisionControl : public fw::Behaviour {
  FW_COMPONENT(PlayerCollisionControl)
 public:
  // Seconds of scaled time after start before the steering assist is tuned.
  static constexpr double kSteeringDelay = 1.0;
  // Angular-velocity strength of the steering assist once tuned.
  static constexpr float kSteeringAssist = 0.02f;
  // Follow-camera pose for the second bus body (buses 2 and 4): metres, metres, degrees.
  static constexpr float kBody2CameraDistance = 20.31f;
  static constexpr float kBody2CameraHeight = 6.57f;
  static constexpr float kBody2CameraPitch = 19.9f;
  // Metres above the bus at which collectible and checkpoint effects appear.
  static constexpr float kEffectRise = 2.0f;
  // Seconds of scaled time a weather zone's own effects stay on, then the weather lasts.
  static constexpr double kZoneEffectSeconds = 3.0;
  static constexpr double kWeatherSeconds = 15.0;
  // Seconds of scaled time between touching a hurdle and the level fail.
  static constexpr double kHurdleDelay = 0.2;

  static inline fw::Ref<PlayerCollisionControl> Instance;
  fw::Ref<fw::GameObject> Player;    // the bus: rigid body and car controller
  fw::Ref<fw::GameObject> DoorBus1;  // door of body 1, with an animator
  fw::Ref<fw::GameObject> DoorBus2;  // door of body 2, with an animator
  fw::ObjectTemplate CoinParticles;  // effect at a "Heart"
  fw::Ref<fw::GameObject> PassengerCam;  // the stop camera
  // Per level: mode 1 levels 1-10 at 0-9, mode 2 levels 1-10 at 10-19.
  std::vector<fw::Ref<fw::GameObject>> PassengerPickUp;       // groups of four walkers
  std::vector<fw::Ref<fw::GameObject>> DummyPickUpPassenger;  // standing passengers at the pick-up stop
  std::vector<fw::Ref<fw::GameObject>> DropPoint;             // drop-stop triggers
  bool isDoorPress = false;
  bool isEngineButtonPressed = false;
  std::vector<fw::Ref<fw::Texture>> BusTexture;
  fw::Ref<fw::GameObject> FinishParticles;
  std::vector<fw::Ref<fw::Material>> Body;            // 0: body 1 (buses 1, 3); 1: body 2 (buses 2, 4)
  std::vector<fw::Ref<fw::Texture>> Buses_Textures;  // livery of bus n at n - 1
  fw::Ref<fw::AudioSource> BusArrivedMessage;
  fw::Ref<fw::AudioSource> AskingServicesMessage;
  fw::ObjectTemplate explosionCheckPoint;  // effect at a "CheckPoint"
  fw::Ref<fw::AudioSource> noiseSound;
  fw::Ref<fw::GameObject> BusBody1;  // body of buses 1 and 3
  fw::Ref<fw::GameObject> BusBody2;  // body of buses 2 and 4

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;

  void Start() override;
  void OnTriggerEnter(fw::Collider& other) override;

 private:
  fw::Sequence SteeringVelocityOfBus();
  fw::Sequence OnTriggerEnterSequence(fw::Ref<fw::GameObject> other);
  fw::Sequence WeatherZone(fw::Ref<fw::GameObject> zone, bool snowZone);

  void stopAt(fw::GameObject& stop, bool pickup);
  void alignTo(fw::GameObject& stop);
  void stopViewOn();
  void spawnAbove(const fw::ObjectTemplate& effect);
};

}  // namespace fareway
