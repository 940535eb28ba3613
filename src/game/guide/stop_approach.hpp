#pragma once

#include <optional>

#include "engine/core/behaviour.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

class RouteGuide;

// Slows the bus gently before its stop: over the last kApproach metres the
// car controller's speed cap comes down to kArrivalKmh at the stop's edge,
// so the stop that freezes the bus catches it at a walking pace and not at
// full speed. Elsewhere the bus has no cap.
class StopApproach : public fw::Behaviour {
  FW_COMPONENT(StopApproach)
 public:
  static constexpr float kApproach = 40.0f;    // metres before the stop where the cap begins
  static constexpr float kArrivalKmh = 10.0f;  // km/h the cap allows at the stop's edge
  static constexpr float kEasing = 1.8f;       // m/s^2: how fast the cap comes down along the way

  fw::Ref<RouteGuide> guide;       // the stop ahead and how far it is
  fw::Ref<fw::CarController> car;  // the bus's

  // The cap that many metres before the stop, km/h; none beyond kApproach.
  static std::optional<float> capAt(float metres);

  void Update() override;
  void OnDisable() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
