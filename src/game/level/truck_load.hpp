#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Holds the bus and the chase camera for the other gameplay scripts and
// shrinks the bus in endless mode. It starts before the other scripts of the
// scene, so that they find its Instance when they start.
class TruckLoad : public fw::Behaviour {
  FW_COMPONENT(TruckLoad)
 public:
  static constexpr int kExecutionOrder = -100;
  static constexpr float kEndlessScale = 0.9f;  // the bus's local scale on the endless road

  fw::Ref<fw::GameObject> Truck1;  // the bus the player drives
  // The chase camera: the object with the vehicle package's follow camera.
  // Its rendering camera is on the first child of its first child.
  fw::Ref<fw::GameObject> Cam;
  static inline fw::Ref<TruckLoad> Instance;

  static void reflectStatics(fw::Reflection& r);
  void reflect(fw::Reflection& r) override;
  int executionOrder() const override { return kExecutionOrder; }

  void Start() override;
};

}  // namespace fareway
