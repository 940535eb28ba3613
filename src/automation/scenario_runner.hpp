#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "automation/scenario_display.hpp"

namespace fw {
class Runtime;
}

namespace fareway::scenario {

// Runs scenario files against an installed game. Failed checks are printed
// on out, one line each ("FILE:LINE: expected ..., got ..."), then
// "N passed, N failed"; a wrong file is reported on err as "FILE:LINE: reason".
class ScenarioRunner {
 public:
  static constexpr int kPassed = 0;
  static constexpr int kFailed = 1;
  static constexpr int kWrongFile = 2;

  explicit ScenarioRunner(fw::Runtime& runtime) : runtime_(runtime) {}

  // Frame time the scenario starts with (its `dt` lines change it).
  void setFrameSeconds(double seconds) { frameSeconds_ = seconds; }
  // Where the frames are shown; unset (or null), each run makes a headless display.
  void setDisplay(ScenarioDisplay* display) { display_ = display; }

  // Returns kPassed, kFailed or kWrongFile.
  int run(const std::filesystem::path& file, std::ostream& out, std::ostream& err);
  // The same for a scenario held in memory; fileName is used in messages.
  int runText(std::string_view text, const std::string& fileName, std::ostream& out, std::ostream& err);

  // The game threw out of a frame during the last run (it counts as a failed check).
  bool gameStopped() const { return gameStopped_; }
  int passed() const { return passed_; }
  int failed() const { return failed_; }

 private:
  fw::Runtime& runtime_;
  ScenarioDisplay* display_ = nullptr;
  double frameSeconds_ = 1.0 / 60.0;
  bool gameStopped_ = false;
  int passed_ = 0;
  int failed_ = 0;
};

}  // namespace fareway::scenario
