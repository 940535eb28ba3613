/*
 * Turns scenario text into commands in file order, looking up each line's first word in the
 * command table and leaving the arguments to that entry's parser.
 */
#include "automation/scenario_parser.hpp"

#include "automation/scenario_error.hpp"

namespace fareway::scenario {

std::vector<ParsedCommand> parseScenario(std::string_view text, fw::Runtime& runtime, double frameSeconds) {
  std::set<std::string, std::less<>> bound;
  // One context serves the whole file, so bound names and the frame time carry over from line to
  // line.
  ParseContext pc{runtime, bound, {}, frameSeconds};
  std::vector<ParsedCommand> commands;
  for (const ScenarioLine& line : splitLines(text)) {
    const Word& name = line.words.front();
    const CommandEntry* entry = name.quoted ? nullptr : findCommand(name.text);
    if (entry == nullptr) throw ScenarioError("unknown command '" + name.text + "'", line.number);
    ArgumentReader args(line, 1, line.words.size(), std::string(entry->usage), bound);
    CommandFn run = entry->parse(args, pc);
    args.end();
    commands.push_back({line.number, std::move(run)});
  }
  return commands;
}

}  // namespace fareway::scenario
