#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fareway {

// What the endless road has around it, on the generator's object: the first
// chunk comes on with the generator, and the ground stays under the bus
// wherever the road has led, in steps of whole ground tiles.
class EndlessSurroundings : public fw::Behaviour {
  FW_COMPONENT(EndlessSurroundings)
 public:
  static constexpr float kGroundStep = 40.0f;  // metres the ground moves by, so its texture keeps its place

  fw::Ref<fw::GameObject> firstChunk;
  fw::Ref<fw::GameObject> ground;  // a wide plane of solid grass
  fw::Ref<fw::GameObject> bus;

  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace fareway
