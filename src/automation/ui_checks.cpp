// Checks of the on-screen interface: text labels, buttons, image fills.

#include <cmath>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace fareway::scenario {

namespace {

// A value as a label would show it.
std::string asLabel(const fw::Value& v) {
  // A string is compared by its bare characters; other kinds go through describeValue first.
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return describeValue(v);
}

CheckFn parseText(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const ExpectedValue want = readExpected(args, "\"TEXT\"");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    const std::string& shown = componentOn<fw::Text>(ctx.resolve(t), t, "text label").text();
    std::string expected = want.word.text;
    // With =TARGET the expected text is read from the game each time the check is called, so it
    // follows a value that changes.
    if (want.reference) {
      const Resolved other = ctx.resolve(*want.reference);
      // asValue() would turn an array or record into an empty value and the comparison would mean
      // nothing, so this stops with an error instead.
      if (other.kind == Resolved::Kind::Array || other.kind == Resolved::Kind::Record) {
        throw ScenarioError(want.reference->text + " names " + describeResolved(other) + ", not a value");
      }
      expected = asLabel(other.asValue());
    }
    // An exact match: case, spaces and line breaks all count.
    return {shown == expected, t.text + " showing \"" + expected + "\"", "\"" + shown + "\""};
  };
}

CheckFn parseInteractable(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const bool want = args.boolean("BOOL");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    // Reads the component's own interactable flag and nothing else about the button.
    const bool is = componentOn<fw::Selectable>(ctx.resolve(t), t, "button").interactable;
    return {is == want, t.text + " interactable " + yesNo(want), yesNo(is)};
  };
}

CheckFn parseFill(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const double want = args.number("X");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, want, tol](ScenarioContext& ctx) -> CheckResult {
    const double is = componentOn<fw::Image>(ctx.resolve(t), t, "image").fillAmount();
    // Both ends of the tolerance pass: for 0.5 with ~0.1, a fill of 0.45 is accepted and 0.65 is
    // not.
    return {std::fabs(is - want) <= tol, t.text + " filled " + formatNumber(want, tol),
            formatNumber(is, tol)};
  };
}

}  // namespace

// Appends to the table it is given; each usage text has to match the words its parser reads.
void addUiChecks(std::vector<CheckEntry>& t) {
  t.push_back({"text", "text TARGET \"TEXT\"|=TARGET", parseText});
  t.push_back({"interactable", "interactable TARGET BOOL", parseInteractable});
  t.push_back({"fill", "fill TARGET X [~TOL]", parseFill});
}

}  // namespace fareway::scenario
