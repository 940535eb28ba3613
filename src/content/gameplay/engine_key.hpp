#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fareway {

// The engine button's own part: it starts the bus's engine and puts the
// button away. The same press also calls the controller (driving controls on,
// the engine voice), as the button's bound calls list.
class EngineKey : public fw::Behaviour {
  FW_COMPONENT(EngineKey)
 public:
  fw::Ref<fw::GameObject> bus;  // the object with the car controller

  void TurnOn();
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
