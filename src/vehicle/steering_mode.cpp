/*
 * Checks a plain number against the enumerators one by one, so the gap at 1 yields nothing, not an
 * invalid mode.
 */
#include "vehicle/steering_mode.hpp"

namespace fw {

std::optional<SteeringMode> steeringModeFromNumber(int number) {
  switch (number) {
    case static_cast<int>(SteeringMode::Arrows):
      return SteeringMode::Arrows;
    case static_cast<int>(SteeringMode::SteeringWheel):
      return SteeringMode::SteeringWheel;
    default:
      return std::nullopt;
  }
}

}  // namespace fw
