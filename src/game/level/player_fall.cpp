/*
 * Turns a collision with the object tagged "Player" into a delayed level fail.
 */
#include "game/level/player_fall.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collision.hpp"
#include "game/level/game_play.hpp"

namespace fareway {

void PlayerFall::OnCollisionEnter(fw::Collision& collision) {
  if (collision.gameObject().compareTag("Player")) StartSequence(failSoon());
}

fw::Sequence PlayerFall::failSoon() {
  co_await fw::Wait(kFailDelay);
  // Looked up after the wait, so nothing happens if the controller has gone by then.
  if (GamePlay* game = GamePlay::Instance.get()) game->LevelFail(FailReason::OffTheRoad);
}

}  // namespace fareway
