/*
 * Polls the object's particle systems afresh on each update, keeping no state between calls.
 */
#include "content/gameplay/self_removing_effect.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/particle_system.hpp"

namespace fareway {

void SelfRemovingEffect::Update() {
  std::vector<fw::ParticleSystem*> systems;
  gameObject().collectComponentsInChildren(systems);
  for (fw::ParticleSystem* p : systems) {
    if (!p->isStopped()) return;
  }
  // An empty list also gets here, so an object without particle systems is destroyed on its first
  // update.
  runtime().destroy(gameObject());
}

}  // namespace fareway
