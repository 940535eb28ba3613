#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/sequence.hpp"

namespace fw {
class Reflection;
struct Collision;
}  // namespace fw

namespace fareway {

// An obstacle that blinks red and white, without end, once the bus has hit
// it. Every further hit starts one more blink loop beside the running ones.
class CollisionDetect : public fw::Behaviour {
  FW_COMPONENT(CollisionDetect)
 public:
  // Seconds of scaled time the obstacle stays white, then red, in one blink.
  static constexpr double kBlinkSeconds = 0.4;
  static constexpr fw::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr fw::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

  void reflect(fw::Reflection&) override {}

  void OnCollisionEnter(fw::Collision& collision) override;

 private:
  fw::Sequence hitReaction();
  fw::Sequence redStep();
  fw::Sequence whiteStep();
  void paint(const fw::Color& color);
};

}  // namespace fareway
