/*
 * Maps a fail reason to the sentence shown to the player; the texts are string literals, so the
 * returned view stays valid for the whole run.
 */
#include "game/level/fail_reason.hpp"

namespace fareway {

std::string_view failReasonLine(FailReason reason) {
  switch (reason) {
    case FailReason::Unsaid:
      return "";
    case FailReason::TimeUp:
      return "Time is up.";
    case FailReason::HurdleHit:
      return "You drove into the roadworks.";
    case FailReason::OffTheRoad:
      return "The bus went off the road.";
  }
  // Reached only by a value outside the enumerators, since the switch has no default.
  return "";
}

}  // namespace fareway
