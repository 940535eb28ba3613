#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/sequence.hpp"

namespace fw {
class Reflection;
struct Collision;
}  // namespace fw

namespace fareway {

// A surface beside or below a raised road that the bus lands on when it
// falls: each touch by the bus fails the level half a second later.
class PlayerFall : public fw::Behaviour {
  FW_COMPONENT(PlayerFall)
 public:
  // Seconds of scaled time from the touch to the level fail.
  static constexpr double kFailDelay = 0.5;

  void reflect(fw::Reflection&) override {}

  void OnCollisionEnter(fw::Collision& collision) override;

 private:
  fw::Sequence failSoon();
};

}  // namespace fareway
