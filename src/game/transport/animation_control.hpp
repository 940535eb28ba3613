#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/audio_source.hpp"

namespace fw {
class Collider;
class Reflection;
}  // namespace fw

namespace fareway {

// A gate with a guard (child 0) and a barrier (child 1): while the bus
// passes through its trigger volume the guard salutes and the barrier is up.
class AnimationControl : public fw::Behaviour {
  FW_COMPONENT(AnimationControl)
 public:
  fw::Ref<fw::AudioSource> barrierUp;  // played as the barrier rises

  void reflect(fw::Reflection& r) override;

  void OnTriggerEnter(fw::Collider& other) override;
  void OnTriggerExit(fw::Collider& other) override;

 private:
  void playOnChild(std::size_t child, const char* state);
};

}  // namespace fareway
