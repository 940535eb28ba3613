/*
 * Both callbacks hand the body change to one sequence, differing only in the flag they pass;
 * colliders without the "Player" tag change nothing.
 */
#include "game/transport/traffic_trigger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace fareway {

void TrafficTrigger::OnTriggerEnter(fw::Collider& other) {
  if (other.gameObject().compareTag("Player")) StartSequence(setKinematic(true));
}

void TrafficTrigger::OnTriggerExit(fw::Collider& other) {
  if (other.gameObject().compareTag("Player")) StartSequence(setKinematic(false));
}

fw::Sequence TrafficTrigger::setKinematic(bool kinematic) {
  // An object without a Rigidbody just goes through the one-frame wait.
  if (auto* body = gameObject().getComponent<fw::Rigidbody>()) body->setKinematic(kinematic);
  co_await fw::NextFrame();
}

}  // namespace fareway
