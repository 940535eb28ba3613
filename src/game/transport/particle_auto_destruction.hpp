#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/media/particle_system.hpp"

namespace fw {
class Reflection;
}

namespace fareway {

// Removes a spawned effect once every particle system in it has stopped.
class ParticleAutoDestruction : public fw::Behaviour {
  FW_COMPONENT(ParticleAutoDestruction)
 public:
  std::vector<fw::Ref<fw::ParticleSystem>> particleSystems;  // collected when it starts

  void reflect(fw::Reflection& r) override;

  void Start() override;
  void Update() override;
};

}  // namespace fareway
