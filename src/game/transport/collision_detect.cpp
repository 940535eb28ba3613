/*
 * Runs the blink as a chain of sequences: a hit starts hitReaction, which starts redStep, and
 * redStep and whiteStep then start each other in turn. One round takes two waits of kBlinkSeconds,
 * 0.8 seconds in all, plus the frame redStep waits before painting.
 */
#include "game/transport/collision_detect.hpp"

#include "engine/core/game_object.hpp"
#include "engine/media/mesh_renderer.hpp"
#include "engine/physics/collision.hpp"

namespace fareway {

void CollisionDetect::OnCollisionEnter(fw::Collision& collision) {
  if (collision.gameObject().compareTag("Player")) StartSequence(hitReaction());
}

fw::Sequence CollisionDetect::hitReaction() {
  StartSequence(redStep());
  co_await fw::NextFrame();
}

fw::Sequence CollisionDetect::redStep() {
  co_await fw::NextFrame();
  paint(kRed);
  StartSequence(whiteStep());
}

fw::Sequence CollisionDetect::whiteStep() {
  co_await fw::Wait(kBlinkSeconds);
  paint(kWhite);
  co_await fw::Wait(kBlinkSeconds);
  StartSequence(redStep());
}

void CollisionDetect::paint(const fw::Color& color) {
  // The obstacle's own copy of its material: other obstacles keep their colour.
  if (auto* renderer = gameObject().getComponent<fw::MeshRenderer>()) renderer->material().color = color;
}

}  // namespace fareway
