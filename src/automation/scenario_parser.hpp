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
// runs from a file that cannot run to its end.
std::vector<ParsedCommand> parseScenario(std::string_view text, fw::Runtime& runtime,
                                         const ScenarioHooks& hooks);

}  // namespace fareway::scenario
