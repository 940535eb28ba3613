#pragma once

#include "engine/core/runtime_module.hpp"
#include "vehicle/steering_mode.hpp"

namespace fw {

class Runtime;

// The package's run-wide settings, kept across scene loads on the runtime:
// the mobile steering mode that the on-screen driving controls start in.
// The game installs it with the other modules; without it every set of
// driving controls keeps its own mode.
class VehicleSettings : public RuntimeModule {
 public:
  SteeringMode mobileSteering = SteeringMode::SteeringWheel;

  // Null when the runtime has no settings module.
  static VehicleSettings* of(Runtime& runtime);
};

}  // namespace fw
