#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/media/audio_source.hpp"
#include "vehicle/car_controller.hpp"

namespace fareway {

class RouteGuide;

// The indicator's tick while the bus nears a turn of its route and goes
// round it, as a driver hears it before turning off.
class TurnIndicator : public fw::Behaviour {
  FW_COMPONENT(TurnIndicator)
 public:
  static constexpr float kAhead = 50.0f;  // metres before a turn that the ticking starts

  fw::Ref<RouteGuide> guide;       // where the bus is along its route
  fw::Ref<fw::CarController> car;  // ticks only while its engine runs
  fw::Ref<fw::AudioSource> tick;   // one tick and tock of the indicator, played again while it ticks
  bool ticking = false;            // a turn is near

  void Update() override;
  void reflect(fw::Reflection& r) override;
};

}  // namespace fareway
