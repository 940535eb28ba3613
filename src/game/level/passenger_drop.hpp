#pragma once

#include "game/transport/passenger_walker.hpp"

namespace fareway {

// Walks a passenger out of the bus to its place at the drop stop, then
// completes the level.
class PassengerDrop : public PassengerWalker {
  FW_COMPONENT(PassengerDrop)
 public:
  // Seconds of scaled time from standing still to completing the level.
  static constexpr double kFinishDelay = 1.5;

  void reflect(fw::Reflection& r) override;
  fw::Sequence DisableCutScene() override;

 protected:
  std::string_view arrivalState() const override { return "Idle"; }
};

}  // namespace fareway
