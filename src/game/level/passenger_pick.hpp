#pragma once

#include "game/transport/passenger_walker.hpp"

namespace fareway {

// Walks a passenger from the pick-up stop into the bus and seats it; after a
// fade to black hands the bus back to the player with the group on board.
class PassengerPick : public PassengerWalker {
  FW_COMPONENT(PassengerPick)
 public:
  // Seconds of scaled time from sitting to the fade, and from the fade to driving on.
  static constexpr double kBeforeFade = 2.0;
  static constexpr double kFadeSeconds = 4.0;

  void reflect(fw::Reflection& r) override;
  fw::Sequence DisableCutScene() override;

 protected:
  std::string_view arrivalState() const override { return "Sit"; }
};

}  // namespace fareway
