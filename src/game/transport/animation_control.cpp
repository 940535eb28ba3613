/*
 * Turns trigger events into animation states on two child objects. Entering and leaving both
 * filter on the "Player" tag and then go through playOnChild, which finds the child's animator at
 * each call, while the sound is played on entry only.
 */
#include "game/transport/animation_control.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/media/animator.hpp"
#include "engine/physics/collider.hpp"

namespace fareway {

namespace {
constexpr std::size_t kGuard = 0;
constexpr std::size_t kBarrier = 1;
}  // namespace

void AnimationControl::reflect(fw::Reflection& r) { r.field("barrierUp", barrierUp); }

void AnimationControl::playOnChild(std::size_t child, const char* state) {
  // The index is checked before child() is called, so a gate lacking a barrier or an animator
  // skips that animation and still plays the other.
  fw::GameObject* c = child < gameObject().childCount() ? gameObject().child(child) : nullptr;
  if (auto* animator = c != nullptr ? c->getComponent<fw::Animator>() : nullptr) animator->play(state);
}

void AnimationControl::OnTriggerEnter(fw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  if (fw::AudioSource* sound = barrierUp.get()) sound->play();
  playOnChild(kGuard, "Salute");
  playOnChild(kBarrier, "GateUp");
}

void AnimationControl::OnTriggerExit(fw::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  playOnChild(kGuard, "Idle");
  playOnChild(kBarrier, "GateDown");
}

}  // namespace fareway
