// Checks of objects, fields, stored progress, time, scenes, the log and the
// platform services: everything the runtime core answers.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

// Like the other checks here, it reads its arguments once while parsing and looks at the game only
// when the check runs, so the result reflects that moment in the scenario.
CheckFn parseActive(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const bool want = args.boolean("BOOL");
  return [t, want](ScenarioContext& ctx) -> CheckResult {
    const bool is = ctx.object(t).activeSelf();
    return {is == want, t.text + " active " + yesNo(want), yesNo(is)};
  };
}

CheckFn parseField(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const ExpectedValue e = readExpected(args);
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [t, e, tol](ScenarioContext& ctx) {
    CheckResult c = compareValue(ctx.resolve(t), e, tol, ctx.resolver());
    // The expected text from compareValue is about the value, so the target is put in front to
    // show in the message which field was compared.
    c.expected = t.text + " = " + c.expected;
    return c;
  };
}

CheckFn parsePrefsCheck(ArgumentReader& args, ParseContext&) {
  const std::string key = args.word("KEY").text;
  // Left empty, it stands for "absent". The word counts as such only when unquoted; anything else
  // has to be an integer.
  std::optional<int> want;
  if (const Word* w = args.peek(); w != nullptr && !w->quoted && w->text == "absent") {
    args.word("INT or absent");
  } else {
    want = static_cast<int>(args.integer("INT or absent", INT32_MIN, INT32_MAX));
  }
  return [key, want](ScenarioContext& ctx) -> CheckResult {
    const fw::PreferenceStore& store = ctx.runtime().prefs();
    const bool has = store.hasKey(key);
    const std::string got = has ? std::to_string(store.getInt(key)) : "absent";
    // hasKey decides first, so a key that was never stored does not pass for a stored 0: with want
    // 0 and no key the check fails and reports "absent".
    const bool holds = want ? has && store.getInt(key) == *want : !has;
    return {holds, "prefs \"" + key + "\" " + (want ? std::to_string(*want) : "absent"), got};
  };
}

CheckFn parseTimescale(ArgumentReader& args, ParseContext&) {
  const double want = args.nonNegative("X");
  const double tol = args.tolerance().value_or(kDefaultTolerance);
  return [want, tol](ScenarioContext& ctx) -> CheckResult {
    const double is = ctx.runtime().time().timeScale();
    // The tolerance is inclusive and works both ways: with X at 1 and a tolerance of 0.25, both
    // 0.75 and 1.25 hold.
    return {std::fabs(is - want) <= tol, "timescale " + formatNumber(want, tol), formatNumber(is, tol)};
  };
}

CheckFn parseScene(ArgumentReader& args, ParseContext&) {
  const std::string want = args.word("NAME").text;
  return [want](ScenarioContext& ctx) -> CheckResult {
    const fw::Scene* s = ctx.runtime().activeScene();
    if (s == nullptr) return {false, "scene " + want, "no scene loaded"};
    // NAME may be the scene's name or its build index. The index is compared as text, so "2"
    // matches index 2 but "02" does not. With no active scene the check fails rather than ending
    // the run as a wrong file.
    const bool holds = s->name() == want || std::to_string(s->buildIndex()) == want;
    return {holds, "scene " + want, s->name() + " (build index " + std::to_string(s->buildIndex()) + ")"};
  };
}

CheckFn parseLog(ArgumentReader& args, ParseContext&) {
  const std::string line = args.word("\"LINE\"").text;
  return [line](ScenarioContext& ctx) -> CheckResult {
    const auto& lines = ctx.runtime().log().lines();
    const bool holds = ctx.runtime().log().contains(line);
    // The last text describes a failure even when the check holds; it gives the number of lines
    // searched, which helps to tell an empty log from a wrong LINE.
    return {holds, "log \"" + line + "\"",
            "no such line among the " + std::to_string(lines.size()) + " written since the last log clear"};
  };
}

CheckFn parseNoLog(ArgumentReader& args, ParseContext&) {
  const std::string line = args.word("\"LINE\"").text;
  return [line](ScenarioContext& ctx) -> CheckResult {
    // Covers the log as it stands when the check runs; a line written later in the scenario does
    // not affect it.
    return {!ctx.runtime().log().contains(line), "no log \"" + line + "\"", "that line in the log"};
  };
}

CheckFn parseEnabled(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  const std::string component = args.word("Component").text;
  if (!isIdentifier(component)) args.fail("Component: '" + component + "' is not a class name");
  const bool want = args.boolean("BOOL");
  return [t, component, want](ScenarioContext& ctx) -> CheckResult {
    const Resolved r = ctx.resolve(t);
    fw::Component* c = r.asComponent();
    // A target that is itself a component of this class is used directly, which matters when an
    // object carries several of them. Otherwise the component is looked up by class on the object
    // the target names.
    if (c == nullptr || c->className() != component) {
      fw::GameObject* o = r.asObject();
      if (o == nullptr) throw ResolveError(t.text + ": names no object", false);
      c = o->componentByClass(component);
      if (c == nullptr)
        throw ResolveError(t.text + ": " + pathOf(*o) + " has no " + component + " component", true);
    }
    return {c->enabled() == want, t.text + " " + component + " enabled " + yesNo(want), yesNo(c->enabled())};
  };
}

CheckFn parseCount(ArgumentReader& args, ParseContext&) {
  const std::string cls = args.word("Class").text;
  if (!isIdentifier(cls)) args.fail("Class: '" + cls + "' is not a class name");
  const auto want = args.integer("N", 0, INT32_MAX);
  return [cls, want](ScenarioContext& ctx) -> CheckResult {
    // Comes before the counting because instancesOf returns an empty list for a name it does not
    // find, so a misspelled class would satisfy a count of 0.
    ctx.resolver().requireClass(cls);
    // Inactive objects and disabled components count too; those waiting to be destroyed do not.
    // The class name has to match exactly.
    const auto n = static_cast<std::int64_t>(instancesOf(ctx.runtime(), cls).size());
    return {n == want, std::to_string(want) + " live " + cls, std::to_string(n)};
  };
}

// Holds in two cases: the object is still found but waits to be destroyed, or the target no longer
// resolves because something in it is missing.
CheckFn parseDestroyed(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  return [t](ScenarioContext& ctx) -> CheckResult {
    const std::string expected = t.text + " destroyed";
    try {
      const Resolved r = ctx.resolve(t);
      fw::GameObject* o = r.asObject();
      // Thrown inside the try, so the catch below sees it as well; the false marks it as not
      // missing, and it is passed on instead of counting as destroyed.
      if (o == nullptr)
        throw ResolveError(t.text + ": names " + describeResolved(r) + ", not an object", false);
      return {o->pendingDestroy(), expected, pathOf(*o) + " still there"};
    } catch (const ResolveError& e) {
      // Nothing by that target any more: it is gone.
      if (!e.missing()) throw;
      return {true, expected, "destroyed"};
    }
  };
}

CheckFn parseUrl(ArgumentReader& args, ParseContext&) {
  const std::string url = args.word("\"ADDRESS\"").text;
  return [url](ScenarioContext& ctx) -> CheckResult {
    const auto& opened = ctx.runtime().services().openedUrls();
    // The whole address has to match, but it may be any of those opened, not just the latest.
    const bool holds = std::find(opened.begin(), opened.end(), url) != opened.end();
    std::string got = opened.empty() ? "no address opened" : "opened";
    // Lists the opened addresses in order, so after two of them the text reads: opened "a" "b".
    for (const auto& u : opened) got += " \"" + u + "\"";
    return {holds, "url \"" + url + "\" opened", got};
  };
}

CheckFn parseQuit(ArgumentReader&, ParseContext&) {
  return [](ScenarioContext& ctx) -> CheckResult {
    const bool q = ctx.runtime().services().quitRequested();
    return {q, "the application to ask to quit", "no quit request"};
  };
}

}  // namespace

// These names live in a table of their own type, apart from the commands, so "prefs" can be both a
// command and a check.
void addStateChecks(std::vector<CheckEntry>& t) {
  t.push_back({"active", "active TARGET BOOL", parseActive});
  t.push_back({"field", "field TARGET VALUE [~TOL]", parseField});
  t.push_back({"prefs", "prefs KEY INT|absent", parsePrefsCheck});
  t.push_back({"timescale", "timescale X [~TOL]", parseTimescale});
  t.push_back({"scene", "scene NAME", parseScene});
  t.push_back({"log", "log \"LINE\"", parseLog});
  t.push_back({"no-log", "no-log \"LINE\"", parseNoLog});
  t.push_back({"enabled", "enabled TARGET Component BOOL", parseEnabled});
  t.push_back({"count", "count Class N", parseCount});
  t.push_back({"destroyed", "destroyed TARGET", parseDestroyed});
  t.push_back({"url", "url \"ADDRESS\"", parseUrl});
  t.push_back({"quit", "quit", parseQuit});
}

}  // namespace fareway::scenario
