#pragma once

#include <string_view>

namespace fareway {

// Why a level failed, for the one line of the fail panel that tells the player.
enum class FailReason {
  Unsaid,      // a fail asked for without a reason (a control, a scenario)
  TimeUp,      // the level timer ran out
  HurdleHit,   // the bus ran into roadworks
  OffTheRoad,  // the bus fell off the road
};

// The fail panel's line for the reason; empty for Unsaid.
std::string_view failReasonLine(FailReason reason);

}  // namespace fareway
