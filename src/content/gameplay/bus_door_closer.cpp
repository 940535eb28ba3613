/*
 * Polls the door's animator every frame and shuts a fully opened door once the bus is moving.
 */
#include "content/gameplay/bus_door_closer.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio_source.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

void BusDoorCloser::Update() {
  auto* animator = gameObject().getComponent<fw::Animator>();
  fw::CarController* bus = car.get();
  if (animator == nullptr || bus == nullptr || !animator->isInState("Open") || !animator->finished()) return;
  // The absolute value makes reversing count too: at -5 km/h the door shuts, at 3 km/h it stays
  // open.
  if (std::fabs(bus->speedKmh()) < kDriveOffKmh) return;
  animator->play("Closed");
  if (fw::AudioSource* s = sound.get()) s->play();
}

void BusDoorCloser::reflect(fw::Reflection& r) {
  r.field("car", car);
  r.field("sound", sound);
}

}  // namespace fareway
