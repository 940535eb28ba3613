#pragma once

#include "engine/core/behaviour.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Marks the bus's colliders for the endless road's chunk exits, which count
// only a collider whose object carries it.
class CarTag : public fw::Behaviour {
  FW_COMPONENT(CarTag)
 public:
  void reflect(fw::Reflection&) override {}
};

}  // namespace fareway
