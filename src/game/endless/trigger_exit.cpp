#include "game/endless/trigger_exit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/collider.hpp"
#include "engine/store/preference_store.hpp"
#include "game/state/progress.hpp"
#include "game/transport/car_tag.hpp"

namespace fareway {

void TriggerExit::reflect(fw::Reflection& r) {
  r.field("delay", delay);
  r.field("exited", exited);
}

void TriggerExit::OnTriggerExit(fw::Collider& other) {
  if (other.gameObject().getComponent<CarTag>() == nullptr || exited) return;
  exited = true;
  OnChunkExited.raise();
  prefs().setInt(keys::endlessCoin,
                 Progress::addCapped(prefs().getInt(keys::endlessCoin, 0), kCoinsPerChunk));
  StartSequence(WaitAndDeactivate());
}

fw::Sequence TriggerExit::WaitAndDeactivate() {
  co_await fw::Wait(delay);
  gameObject().root().setActive(false);
}

}  // namespace fareway
