#pragma once

#include "engine/core/behaviour.hpp"

namespace fareway {

// Start-up loader: opens the menu scene by its build index as soon as its object starts.
class SceneLoad : public fw::Behaviour {
  FW_COMPONENT(SceneLoad)
 public:
  static constexpr int kMenuBuildIndex = 1;

  void Start() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
