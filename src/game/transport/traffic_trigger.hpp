#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"

namespace fw {
class Collider;
class Reflection;
}  // namespace fw

namespace fareway {

// A traffic car that physics leaves alone while the bus is inside its
// trigger volume: its rigid body is kinematic from the bus's entry to its
// exit. It keeps no count: the first "Player" collider to leave ends it.
class TrafficTrigger : public fw::Behaviour {
  FW_COMPONENT(TrafficTrigger)
 public:
  void reflect(fw::Reflection&) override {}

  void OnTriggerEnter(fw::Collider& other) override;
  void OnTriggerExit(fw::Collider& other) override;

 private:
  fw::Sequence setKinematic(bool kinematic);
};

}  // namespace fareway
