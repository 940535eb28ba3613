/*
 * Handles the bus driving out of a road chunk. The first exit that counts raises the shared
 * signal, pays the coins and starts a sequence, which waits and then looks for the bus under a
 * downward ray until the chunk can be switched off.
 */
#include "game/endless/trigger_exit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/preference_store.hpp"
#include "game/state/progress.hpp"
#include "game/transport/car_tag.hpp"

namespace fareway {

void TriggerExit::reflect(fw::Reflection& r) {
  r.field("delay", delay);
  r.field("exited", exited);
}

void TriggerExit::OnTriggerExit(fw::Collider& other) {
  // The flag makes later exits harmless: no second signal, payment or sequence for the same chunk.
  if (other.gameObject().getComponent<CarTag>() == nullptr || exited) return;
  exited = true;
  leaver_.reset(&other);
  OnChunkExited.raise();
  prefs().setInt(keys::endlessCoin,
                 Progress::addCapped(prefs().getInt(keys::endlessCoin, 0), kCoinsPerChunk));
  StartSequence(WaitAndDeactivate());
}

fw::Sequence TriggerExit::WaitAndDeactivate() {
  co_await fw::Wait(delay);
  while (busStandsOnChunk()) co_await fw::Wait(kRecheckSeconds);
  gameObject().root().setActive(false);
}

bool TriggerExit::busStandsOnChunk() const {
  fw::Collider* bus = leaver_.get();
  auto* physics = runtime().module<fw::PhysicsWorld>();
  // A bus that is gone or inactive counts as not standing here, so the wait loop ends.
  if (bus == nullptr || physics == nullptr || !bus->gameObject().activeInHierarchy()) return false;
  // Down from inside the bus to below its wheels.
  const fw::Vec3 at = bus->transform().position();
  const auto under = physics->raycast(at + fw::Vec3(0.0f, 2.0f, 0.0f), at - fw::Vec3(0.0f, 3.0f, 0.0f),
                                      fw::CollisionMask::Solid, bus->attachedRigidbody());
  // Comparing roots lets any collider within the chunk count as its road.
  return under && under->collider != nullptr && &under->collider->gameObject().root() == &gameObject().root();
}

}  // namespace fareway
