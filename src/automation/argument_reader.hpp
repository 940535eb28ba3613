#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "automation/scenario_lexer.hpp"
#include "automation/target.hpp"

namespace fareway::scenario {

// The longest a command may run the game: a day of game time, in seconds.
inline constexpr double kMaxRunSeconds = 24.0 * 60.0 * 60.0;

// Numbers as scenarios write them, plain decimal: an optional "-", digits,
// and for a decimal an optional fraction ("-12", "0.5"); no "+", exponent,
// hex, "inf" or "nan".
std::optional<double> parseDecimal(std::string_view text);
std::optional<std::int64_t> parseInteger(std::string_view text);
// true/false, yes/no, on/off.
std::optional<bool> parseBool(std::string_view text);

// Reads the arguments of one command line, word by word, and throws a
// ScenarioError with the line and the command's usage when one is missing,
// malformed or left over.
class ArgumentReader {
 public:
  // Words from first up to (not including) last; usage is shown in errors.
  // bound: the names `let` has bound on the lines before, for $name targets.
  ArgumentReader(const ScenarioLine& line, std::size_t first, std::size_t last, std::string usage,
                 const std::set<std::string, std::less<>>& bound);

  int lineNumber() const { return line_.number; }
  const std::string& usage() const { return usage_; }
  bool atEnd() const { return next_ >= last_; }
  // The next word without taking it; null at the end.
  const Word* peek() const { return atEnd() ? nullptr : &line_.words[next_]; }
  std::size_t position() const { return next_; }
  std::size_t last() const { return last_; }

  // The word at that position of the line; null past the reader's end.
  const Word* at(std::size_t position) const { return position < last_ ? &line_.words[position] : nullptr; }
  // A reader of the words still to come, up to last, with another usage.
  ArgumentReader rest(std::string usage, std::size_t last) const {
    return ArgumentReader(line_, next_, last, std::move(usage), bound_);
  }

  const Word& word(std::string_view what);
  // One of choices, unquoted.
  std::string keyword(std::string_view what, std::initializer_list<std::string_view> choices);
  double number(std::string_view what);
  double positive(std::string_view what);
  double nonNegative(std::string_view what);
  // Seconds of game time a command runs for: above 0 (or 0 when zero is
  // true), at most a day.
  double runTime(std::string_view what, bool zero = false);
  std::int64_t integer(std::string_view what, std::int64_t min, std::int64_t max);
  bool boolean(std::string_view what);
  TargetExpr target(std::string_view what = "TARGET");
  // Parses a target that came from a word (as in =TARGET) with this line's checks.
  TargetExpr targetFrom(std::string_view text) const;
  // "~TOL" when it comes next.
  std::optional<double> tolerance();
  // Takes every word left (a nested reader read them).
  void skipRest() { next_ = last_; }
  // No words left.
  void end() const;

  [[noreturn]] void fail(const std::string& reason) const;

 private:
  const ScenarioLine& line_;
  std::size_t next_;
  std::size_t last_;
  std::string usage_;
  const std::set<std::string, std::less<>>& bound_;
};

}  // namespace fareway::scenario
