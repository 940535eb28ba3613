#pragma once

#include "engine/core/behaviour.hpp"

namespace fareway {

// Keeps its object (with everything under the same root) through every later
// scene change, from the moment the object starts.
class KeepAlive : public fw::Behaviour {
  FW_COMPONENT(KeepAlive)
 public:
  void Start() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
