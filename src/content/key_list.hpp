#pragma once

#include <string_view>

namespace fareway {

// What each key does, as the settings screen lists it (README.md has the same list).
inline constexpr std::string_view kKeyList =
    "Arrows or W A S D: drive and steer\n"
    "Space: handbrake\n"
    "Enter: start the engine, open the door\n"
    "H: horn\n"
    "C: the other camera view\n"
    "Backspace: back on the road\n"
    "Esc, P or pad Start: pause, resume\n"
    "R: restart (paused or failed)\n"
    "M: menu (paused or at the end)\n"
    "N or Enter: next level (complete)\n"
    "F11: full screen\n"
    "Menus: arrows or Tab choose, Enter presses";

}  // namespace fareway
