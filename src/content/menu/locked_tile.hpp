#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace fw {
class AudioSource;
class RectLayout;
}  // namespace fw

namespace fareway {

// The lock over a level's tile: a tap on it plays the lock's sound and
// shakes the tile side to side, so that the player sees the level is shut.
// The shake runs in real time, as the menu may stand still under an ad's
// countdown. Once the level opens, the lock display hides the lock and the
// tile takes the taps itself.
class LockedTile : public fw::Behaviour {
  FW_COMPONENT(LockedTile)
 public:
  static constexpr double kShakeSeconds = 0.45;  // real seconds a shake lasts
  static constexpr float kShakePixels = 16.0f;   // reference pixels of the widest swing
  static constexpr float kShakeSwings = 4.0f;    // swings back and forth in a shake

  fw::Ref<fw::RectLayout> tile;        // what shakes: the level's button
  fw::Ref<fw::AudioSource> lockSound;  // the lock's clunk

  // Bound to the lock's button.
  void Tapped();
  // Reference pixels the tile stands aside from its place now.
  float shakeOffset() const;
  bool shaking() const { return startedAt_ >= 0.0; }

  void Update() override;
  void OnDisable() override;
  void reflect(fw::Reflection& r) override;

 private:
  void place(float offset);

  double startedAt_ = -1.0;      // real seconds since start; negative: still
  fw::Vec2 rest_{0.0f};          // the tile's own offset, kept while it shakes
  fw::Vec2 restPortrait_{0.0f};  // the same of its portrait form, if it has one
};

}  // namespace fareway
