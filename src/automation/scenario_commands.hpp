#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "automation/argument_reader.hpp"
#include "automation/check_result.hpp"
#include "automation/scenario_context.hpp"

namespace fw {
class Runtime;
}

namespace fareway::scenario {

// What a command's parser may look at: the game as installed (its build
// list, its modules) and the names bound on earlier lines.
struct ParseContext {
  fw::Runtime& runtime;
  std::set<std::string, std::less<>>& bound;  // names `let` has bound on the lines so far
  std::set<std::string, std::less<>> probes;  // names `probe NAME` has handed out so far
  double frameSeconds;                        // the frame time the lines so far leave in effect
};

// A parsed command, ready to run; a parsed check, ready to evaluate (as often
// as an `until` needs).
using CommandFn = std::function<void(ScenarioContext&)>;
using CheckFn = std::function<CheckResult(ScenarioContext&)>;

// One entry of the command table: the first word of the line, its usage as
// shown in errors, and its parser. The parser reads every argument it takes
// (the table checks that none is left over) and throws ScenarioError for a
// bad one, so a wrong file is refused before anything runs.
struct CommandEntry {
  std::string_view name;
  std::string_view usage;
  std::function<CommandFn(ArgumentReader&, ParseContext&)> parse;
};

// One entry of the check table, used by `expect NAME ...` and `until NAME ...`.
struct CheckEntry {
  std::string_view name;
  std::string_view usage;  // without the leading "expect "
  std::function<CheckFn(ArgumentReader&, ParseContext&)> parse;
};

const std::vector<CommandEntry>& commandTable();
const std::vector<CheckEntry>& checkTable();
const CommandEntry* findCommand(std::string_view name);
const CheckEntry* findCheck(std::string_view name);

// Refuses a command whose subsystem is not in this run.
[[noreturn]] void notAvailableYet(const ArgumentReader& args, std::string_view command,
                                  std::string_view subsystem);

// The parts of the tables, one function for each file that holds them.
void addStateChecks(std::vector<CheckEntry>& table);        // state_checks.cpp
void addTransformChecks(std::vector<CheckEntry>& table);    // transform_checks.cpp
void addMediaChecks(std::vector<CheckEntry>& table);        // media_checks.cpp
void addUiChecks(std::vector<CheckEntry>& table);           // ui_checks.cpp
void addPhysicsChecks(std::vector<CheckEntry>& table);      // physics_checks.cpp
void addAdChecks(std::vector<CheckEntry>& table);           // ad_checks.cpp
void addScreenChecks(std::vector<CheckEntry>& table);       // screen_commands.cpp
void addCallChecks(std::vector<CheckEntry>& table);         // call_commands.cpp
void addSetupCommands(std::vector<CommandEntry>& table);    // setup_commands.cpp
void addRunningCommands(std::vector<CommandEntry>& table);  // running_commands.cpp
void addDriveCommands(std::vector<CommandEntry>& table);    // drive_commands.cpp
void addReplayCommand(std::vector<CommandEntry>& table);    // replay_command.cpp
void addScreenCommands(std::vector<CommandEntry>& table);   // screen_commands.cpp
void addCallCommands(std::vector<CommandEntry>& table);     // call_commands.cpp
void addAdCommands(std::vector<CommandEntry>& table);       // ad_commands.cpp

}  // namespace fareway::scenario
