#pragma once

namespace fareway {

// Seconds of one frame at 60 Hz: the step the tests drive the game by.
inline constexpr double kFrame = 1.0 / 60.0;

}  // namespace fareway
