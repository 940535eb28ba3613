/*
 * Gathers the commands and checks that the subsystems register into two tables and looks them up
 * by name. The tables are separate, so a command and a check may share a name. An unknown name
 * gives null, which the caller must handle.
 */
#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"

namespace fareway::scenario {

const std::vector<CommandEntry>& commandTable() {
  // Built on the first call and constant from then on, so the entry pointers that findCommand
  // returns stay valid.
  static const std::vector<CommandEntry> table = [] {
    std::vector<CommandEntry> t;
    addSetupCommands(t);
    addRunningCommands(t);
    addDriveCommands(t);
    addReplayCommand(t);
    addScreenCommands(t);
    addCallCommands(t);
    addAdCommands(t);
    return t;
  }();
  return table;
}

const std::vector<CheckEntry>& checkTable() {
  static const std::vector<CheckEntry> table = [] {
    std::vector<CheckEntry> t;
    addStateChecks(t);
    addTransformChecks(t);
    addMediaChecks(t);
    addUiChecks(t);
    addPhysicsChecks(t);
    addAdChecks(t);
    addScreenChecks(t);
    addCallChecks(t);
    return t;
  }();
  return table;
}

const CommandEntry* findCommand(std::string_view name) {
  // The first match wins, so for a duplicate name the order of the add calls above decides.
  for (const auto& c : commandTable()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const CheckEntry* findCheck(std::string_view name) {
  for (const auto& c : checkTable()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Does not return: it throws with the line number of the arguments.
void notAvailableYet(const ArgumentReader& args, std::string_view command, std::string_view subsystem) {
  throw ScenarioError(
      std::string(command) + " is not available yet: this run has no " + std::string(subsystem),
      args.lineNumber());
}

}  // namespace fareway::scenario
