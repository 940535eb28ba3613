#pragma once

#include "engine/core/behaviour.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// A traffic car of the endless road: drives straight along its own forward
// axis at a constant speed.
class EndlessTrafficMove : public fw::Behaviour {
  FW_COMPONENT(EndlessTrafficMove)
 public:
  float speed = 2.0f;  // metres per second of scaled time

  void reflect(fw::Reflection& r) override;

  void Update() override;
};

}  // namespace fareway
