#pragma once

#include "engine/core/behaviour.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Scrolls the main texture of its own renderer's material (a river, a
// conveyor belt, an advertising board) at a constant speed. Only this
// object's copy of the material moves.
class MovingTextures : public fw::Behaviour {
  FW_COMPONENT(MovingTextures)
 public:
  float speed = 0.0f;  // texture offset units per second of scaled time

  void reflect(fw::Reflection& r) override;

  void Update() override;
};

}  // namespace fareway
