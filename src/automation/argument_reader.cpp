/*
 * Turns the words of one scenario line into checked values. The reading methods take the next word
 * and move next_ past it, so they must be called in the order of the arguments, with end() last to
 * refuse leftovers. The free parse functions hold the grammar and answer nullopt for bad text; the
 * reader turns that into an error through fail(), which adds the usage and the line number. The
 * line and the set of bound names are held by reference and must outlive the reader.
 */
#include "automation/argument_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "automation/scenario_error.hpp"

namespace fareway::scenario {

namespace {

std::string secondsText(double v) {
  char buf[32];
  // %.15g drops trailing zeros, so 90000 prints as "90000" and 90000.5 keeps its fraction.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Characters from i that are digits; i moves past them.
std::size_t digitsAt(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i - start;
}

}  // namespace

// The shape is walked by hand first because from_chars alone would also accept "1e5", "inf" and
// ".5". A point needs digits on both sides, so "5." fails too.
std::optional<double> parseDecimal(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  if (digitsAt(text, i) == 0) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (digitsAt(text, i) == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Digits beyond 64 bits, such as 9223372036854775808, make from_chars fail and give nullopt like
// any malformed text.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  if (digitsAt(text, i) == 0 || i != text.size()) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<bool> parseBool(std::string_view text) {
  if (text == "true" || text == "yes" || text == "on") return true;
  if (text == "false" || text == "no" || text == "off") return false;
  return std::nullopt;
}

// Cutting last to the word count lets a caller pass a larger number for "to the end of the line".
// peek(), at() and word() index the words with no other bounds test than last_.
ArgumentReader::ArgumentReader(const ScenarioLine& line, std::size_t first, std::size_t last,
                               std::string usage, const std::set<std::string, std::less<>>& bound)
    : line_(line),
      next_(first),
      last_(std::min(last, line.words.size())),
      usage_(std::move(usage)),
      bound_(bound) {}

// Being [[noreturn]], this lets keyword() end on a call to it without a return value.
void ArgumentReader::fail(const std::string& reason) const {
  throw ScenarioError(reason + " (usage: " + usage_ + ")", line_.number);
}

const Word& ArgumentReader::word(std::string_view what) {
  if (atEnd()) fail("missing " + std::string(what));
  return line_.words[next_++];
}

std::string ArgumentReader::keyword(std::string_view what, std::initializer_list<std::string_view> choices) {
  const Word& w = word(what);
  for (auto c : choices) {
    // A quoted word does not match even when its text is the same, which keeps quoted text apart
    // from keywords.
    if (!w.quoted && w.text == c) return w.text;
  }
  std::string list;
  for (auto c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
  fail(std::string(what) + " must be one of " + list + ", not '" + w.text + "'");
}

double ArgumentReader::number(std::string_view what) {
  const Word& w = word(what);
  auto v = parseDecimal(w.text);
  if (!v) fail(std::string(what) + ": '" + w.text + "' is not a number");
  return *v;
}

double ArgumentReader::positive(std::string_view what) {
  const double v = number(what);
  if (!(v > 0.0)) fail(std::string(what) + " must be more than 0");
  return v;
}

double ArgumentReader::nonNegative(std::string_view what) {
  const double v = number(what);
  if (v < 0.0) fail(std::string(what) + " must not be negative");
  return v;
}

double ArgumentReader::runTime(std::string_view what, bool zero) {
  const double v = zero ? nonNegative(what) : positive(what);
  // The limit itself is allowed: 86400 passes and 86400.5 is refused.
  if (v > kMaxRunSeconds) {
    fail(std::string(what) + ": " + secondsText(v) + " s is beyond 24 hours of game time (at most 86400)");
  }
  return v;
}

std::int64_t ArgumentReader::integer(std::string_view what, std::int64_t min, std::int64_t max) {
  const Word& w = word(what);
  auto v = parseInteger(w.text);
  if (!v) fail(std::string(what) + ": '" + w.text + "' is not a whole number");
  if (*v < min || *v > max) {
    fail(std::string(what) + ": " + w.text + " is outside " + std::to_string(min) + " to " +
         std::to_string(max));
  }
  return *v;
}

bool ArgumentReader::boolean(std::string_view what) {
  const Word& w = word(what);
  auto v = parseBool(w.text);
  if (!v) fail(std::string(what) + ": '" + w.text + "' is not true or false");
  return *v;
}

TargetExpr ArgumentReader::targetFrom(std::string_view text) const {
  TargetExpr t;
  try {
    t = parseTarget(text);
  } catch (const TargetSyntaxError& e) {
    fail(e.what());
  }
  // bound_ holds the names from earlier lines, so a $name used ahead of its let stops here, at
  // parse time, and not in the middle of a run.
  if (t.base == TargetExpr::Base::Binding && bound_.find(t.name) == bound_.end()) {
    throw ScenarioError("$" + t.name + " is not bound: no 'let " + t.name + " TARGET' before this line",
                        line_.number);
  }
  return t;
}

TargetExpr ArgumentReader::target(std::string_view what) { return targetFrom(word(what).text); }

std::optional<double> ArgumentReader::tolerance() {
  const Word* w = peek();
  // A word without the ~ stays in place for the next read. Once the ~ is seen the word is taken
  // and must be right: "~0.5" gives 0.5, while "~" alone is an error, not an absent tolerance.
  if (w == nullptr || w->quoted || w->text.empty() || w->text[0] != '~') return std::nullopt;
  ++next_;
  auto v = parseDecimal(std::string_view(w->text).substr(1));
  if (!v || *v < 0.0) fail("tolerance: '" + w->text + "' is not ~ followed by a number of 0 or more");
  return *v;
}

void ArgumentReader::end() const {
  if (!atEnd()) fail("unexpected '" + line_.words[next_].text + "' after the last argument");
}

}  // namespace fareway::scenario
