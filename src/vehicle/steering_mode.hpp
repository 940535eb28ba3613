#pragma once

#include <optional>

namespace fw {

// Which on-screen steering control feeds the car. The numbers are the ones the
// game stores and passes around.
enum class SteeringMode {
  Arrows = 0,         // left and right buttons
  SteeringWheel = 2,  // a wheel turned by dragging
};

// The mode for a stored number; empty for a number that names no mode.
std::optional<SteeringMode> steeringModeFromNumber(int number);

}  // namespace fw
