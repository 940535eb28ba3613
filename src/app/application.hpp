#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace fareway {

// The whole program after main: reads the command line, opens the data
// folder, log and saved progress, installs the game and runs it (headless
// demo, scenario, or the window). Returns the exit status.
int runApplication(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace fareway
