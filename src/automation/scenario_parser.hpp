#pragma once

#include <string_view>
#include <vector>

#include "automation/scenario_commands.hpp"

namespace fareway::scenario {

struct ParsedCommand {
  int line = 0;
  CommandFn run;
};

// Reads a whole scenario into commands ready to run, through the command
// table. Throws ScenarioError for the first line that is wrong, so nothing
// runs from a file that cannot run to its end. frameSeconds: the frame time
// the scenario starts with.
std::vector<ParsedCommand> parseScenario(std::string_view text, fw::Runtime& runtime,
                                         double frameSeconds = 1.0 / 60.0);

}  // namespace fareway::scenario
