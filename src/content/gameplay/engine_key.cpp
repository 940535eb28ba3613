/*
 * Starts the engine through the bus's car controller if both are there, and switches its own
 * object off either way; both members are reflected by name.
 */
#include "content/gameplay/engine_key.hpp"

#include "engine/core/reflection.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

void EngineKey::TurnOn() {
  if (fw::GameObject* b = bus.get()) {
    if (auto* car = b->getComponent<fw::CarController>()) car->startEngine();
  }
  gameObject().setActive(false);
}

void EngineKey::reflect(fw::Reflection& r) {
  r.field("bus", bus);
  r.operation("TurnOn", &EngineKey::TurnOn);
}

}  // namespace fareway
