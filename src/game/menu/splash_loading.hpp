#pragma once

#include "engine/core/behaviour.hpp"

namespace fareway {

// Start-up loader: opens the menu scene by name as soon as its object starts.
class splash_loading : public fw::Behaviour {
  FW_COMPONENT(splash_loading)
 public:
  void Start() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
