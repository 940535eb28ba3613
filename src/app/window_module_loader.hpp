#pragma once

#include <string>

#include "app/window/window_module.hpp"

namespace fareway {

// Loads the window module from beside the program (once; it stays loaded).
// Null, with the reason in why, when it cannot be loaded.
const WindowModule* loadWindowModule(std::string& why);

}  // namespace fareway
