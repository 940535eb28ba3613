/*
 * Ends the drop-off run: shows the finish particles, waits, restores normal time and reports the
 * level complete.
 */
#include "game/level/passenger_drop.hpp"

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown.hpp"
#include "game/level/game_play.hpp"
#include "game/level/player_collision_control.hpp"

namespace fareway {

void PassengerDrop::reflect(fw::Reflection& r) {
  PassengerWalker::reflect(r);
  r.operation("DisableCutScene", &PassengerDrop::DisableCutScene);
}

fw::Sequence PassengerDrop::DisableCutScene() {
  countCall(__func__);
  if (PlayerCollisionControl* handler = PlayerCollisionControl::Instance.get()) {
    setShown(handler->FinishParticles, true);
  }
  co_await fw::Wait(kFinishDelay);

  // The wait above still runs at whatever time scale the walk used; normal speed returns just
  // before LevelComplete is called.
  runtime().time().setTimeScale(1.0);
  if (GamePlay* controller = GamePlay::Instance.get()) controller->LevelComplete();
  setEnabled(false);
}

}  // namespace fareway
