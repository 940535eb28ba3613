#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/game_object.hpp"

namespace fareway {

class RouteGuide;

// Puts a stuck or lost bus back on its route: at the last point of the route
// that it passed (before the bend, when it was lost in a turn), facing along
// the route, at rest. The HUD's button and the
// Backspace key ask for it; on the endless road it happens by itself when the
// bus has fallen well below the road or has been off it for a while.
class BackOnRoad : public fw::Behaviour {
  FW_COMPONENT(BackOnRoad)
 public:
  static constexpr float kFallen = 10.0f;  // metres below the endless road at which the bus is put back
  static constexpr double kOffRoadSeconds = 5.0;  // seconds off the endless road after which it is put back
  static constexpr float kLift = 0.3f;  // metres above the road it is put down at, to settle on its wheels

  fw::Ref<RouteGuide> guide;       // where the bus is along its route
  fw::Ref<fw::GameObject> bus;     // the bus, with its rigid body
  fw::Ref<fw::GameObject> button;  // the HUD's button, shown while the bus can be put back
  float roadRight = 4.0f;   // metres from the middle of the bus's lane to the endless road's right edge
  float roadLeft = 10.0f;   // metres from it to the road's left edge
  double offRoadFor = 0.0;  // seconds of scaled time the bus has been off the endless road
  int putBacks = 0;         // times the bus was put back since the scene loaded

  // Puts the bus back, when it is driving (not held at a stop, not paused).
  void PutBack();

  void Update() override;
  void reflect(fw::Reflection& r) override;

 private:
  bool canPutBack() const;
};

}  // namespace fareway
