#pragma once

#include "engine/core/behaviour.hpp"

namespace fareway {

// Removes a spawned effect once every particle system in it has stopped.
class SelfRemovingEffect : public fw::Behaviour {
  FW_COMPONENT(SelfRemovingEffect)
 public:
  void Update() override;
};

}  // namespace fareway
