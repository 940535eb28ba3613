/*
 * Loads a scenario, parses all of it, then runs its commands in order against one runtime and
 * turns the outcome into an exit code. run deals with the file alone and hands its text to
 * runText, which resets the counters, parses before the first command runs, and drives the
 * commands through one ScenarioContext that keeps the tallies. A ScenarioError ends the run with
 * kWrongFile, while another exception out of a command counts as a failed check of the game.
 */
#include "automation/scenario_runner.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "automation/scenario_context.hpp"
#include "automation/scenario_error.hpp"
#include "automation/scenario_parser.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

int ScenarioRunner::run(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // A path that does not exist passes this test and fails at the open below, where errno gives the
  // reason.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    err << file.string() << ": cannot read the scenario: "
        << (std::filesystem::is_directory(status) ? "it is a folder" : "it is not a regular file") << "\n";
    return kWrongFile;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    err << file.string() << ": cannot read the scenario: " << std::strerror(errno) << "\n";
    return kWrongFile;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    err << file.string() << ": cannot read the scenario\n";
    return kWrongFile;
  }
  return runText(text.str(), file.string(), out, err);
}

int ScenarioRunner::runText(std::string_view text, const std::string& fileName, std::ostream& out,
                            std::ostream& err) {
  gameStopped_ = false;
  passed_ = 0;
  failed_ = 0;
  // A scenario never opens a browser or a device.
  runtime_.services().setHeadless(true);

  std::vector<ParsedCommand> commands;
  try {
    commands = parseScenario(text, runtime_, frameSeconds_);
  } catch (const ScenarioError& e) {
    err << fileName << ":" << e.line() << ": " << e.what() << "\n";
    return kWrongFile;
  }

  std::optional<HeadlessDisplay> headless;
  // Declared ahead of ctx, which is given a reference to it, so it is destroyed after ctx.
  if (display_ == nullptr) headless.emplace(runtime_);
  ScenarioContext ctx(runtime_, display_ != nullptr ? *display_ : *headless, out, fileName);
  ctx.setFrameSeconds(frameSeconds_);
  for (const ParsedCommand& command : commands) {
    ctx.setLine(command.line);
    try {
      command.run(ctx);
      // Inside the try, so that an error raised here is reported with this command's line.
      ctx.raiseDeferred();
    } catch (const ScenarioError& e) {
      err << fileName << ":" << (e.line() != 0 ? e.line() : command.line) << ": " << e.what() << "\n";
      passed_ = ctx.passed();
      failed_ = ctx.failed();
      return kWrongFile;
    } catch (const std::exception& e) {
      // The game itself broke; what follows could only report that again.
      gameStopped_ = true;
      ctx.report({false, "the game to keep running", std::string("it stopped: ") + e.what()});
      break;
    }
  }
  passed_ = ctx.passed();
  failed_ = ctx.failed();
  out << passed_ << " passed, " << failed_ << " failed\n";
  out.flush();
  return failed_ == 0 ? kPassed : kFailed;
}

}  // namespace fareway::scenario
