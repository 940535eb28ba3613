#include "game/transport/particle_auto_destruction.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace fareway {

void ParticleAutoDestruction::reflect(fw::Reflection& r) { r.field("particleSystems", particleSystems); }

void ParticleAutoDestruction::Start() {
  std::vector<fw::ParticleSystem*> found;
  gameObject().collectComponentsInChildren(found);
  particleSystems.assign(found.begin(), found.end());
}

void ParticleAutoDestruction::Update() {
  for (const auto& system : particleSystems) {
    // A system destroyed with its part of the effect counts as stopped.
    if (system && !system->isStopped()) return;
  }
  runtime().destroy(gameObject());
}

}  // namespace fareway
