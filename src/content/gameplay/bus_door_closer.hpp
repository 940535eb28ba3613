#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class Animator;
class AudioSource;
class CarController;
}  // namespace fw

namespace fareway {

// Closes the bus door, with its sound, once the bus drives off, so that the
// door's "Open" state can play again at the next stop.
class BusDoorCloser : public fw::Behaviour {
  FW_COMPONENT(BusDoorCloser)
 public:
  static constexpr float kDriveOffKmh = 4.0f;  // km/h at which the door shuts

  fw::Ref<fw::CarController> car;
  fw::Ref<fw::AudioSource> sound;  // the door shutting
  void Update() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
