#pragma once

#include <stdexcept>
#include <string>

namespace fareway::scenario {

// The scenario file itself is wrong (exit status 2): an unknown command, a bad
// argument, a target that does not resolve. Line 0 stands for the line of
// the command that is running when it is thrown; the runner fills it in.
class ScenarioError : public std::runtime_error {
 public:
  explicit ScenarioError(const std::string& reason, int line = 0) : std::runtime_error(reason), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// A target that names nothing. missing() tells "not there now" (no live
// instance, no such child, an empty reference), which an `until` waits out,
// from a name that can never resolve (no such class or field).
class ResolveError : public ScenarioError {
 public:
  ResolveError(const std::string& reason, bool missing) : ScenarioError(reason), missing_(missing) {}
  bool missing() const { return missing_; }

 private:
  bool missing_;
};

}  // namespace fareway::scenario
