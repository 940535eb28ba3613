// The game's scripts as code reaches them: operations called with their
// arguments and with callbacks that count (`probe NAME`), new instances of a
// script, and the checks of what ran: every operation counts its own calls,
// whoever makes them.

#include <memory>

#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

// One argument as the line writes it: a word, or `probe NAME`.
struct CallArgument {
  // For a probe this holds the word `probe` itself; the name is in the field below.
  Word word;
  std::optional<std::string> probe;
};

// Joins the counts for an error message: {1, 2, 4} becomes "1, 2 or 4" and {1, 2} becomes "1 or
// 2".
std::string aritiesText(const std::vector<std::size_t>& arities) {
  std::string out;
  for (std::size_t i = 0; i < arities.size(); ++i) {
    out += (i == 0 ? "" : i + 1 == arities.size() ? " or " : ", ") + std::to_string(arities[i]);
  }
  return out;
}

// The word as a value of the parameter's kind, read as scenarios write
// values (plain decimal numbers, true/false/yes/no/on/off, "X Y Z").
fw::Value argumentOf(const CallArgument& a, fw::ParameterKind kind, ScenarioContext& ctx, std::string& why) {
  const Word& w = a.word;
  if (a.probe) {
    if (kind == fw::ParameterKind::Callback) {
      // The callback holds its own share of the counter, so a script may keep it and call it long
      // after this command has returned.
      std::shared_ptr<std::int64_t> counter = ctx.probe(*a.probe);
      return fw::Callback{[counter] { ++*counter; }};
    }
    why = "probe " + *a.probe + " is a callback, and this argument is " + std::string(fw::describeKind(kind));
    return {};
  }
  // A quoted word is not accepted as a boolean, integer or number; it breaks out to the general
  // message at the end. Text takes the word either way, and a vector needs its three numbers
  // within a single word. Failure is signalled through why, since the empty value returned with it
  // says nothing by itself.
  switch (kind) {
    case fw::ParameterKind::Boolean:
      if (auto b = w.quoted ? std::nullopt : parseBool(w.text)) return *b;
      break;
    case fw::ParameterKind::Integer:
      if (auto i = w.quoted ? std::nullopt : parseInteger(w.text)) return *i;
      break;
    case fw::ParameterKind::Number:
      if (auto d = w.quoted ? std::nullopt : parseDecimal(w.text)) return *d;
      break;
    case fw::ParameterKind::Text:
      return w.text;
    case fw::ParameterKind::Vector:
      if (auto n = parseNumbers(w.text, 3)) return fw::Vec3((*n)[0], (*n)[1], (*n)[2]);
      why = "'" + w.text + "' is not a vector \"X Y Z\"";
      return {};
    case fw::ParameterKind::Callback:
      why = "'" + w.text + "' is not a callback; write probe NAME";
      return {};
  }
  why = "'" + w.text + "' is not " + std::string(fw::describeKind(kind));
  return {};
}

// Calls it on the first component (of the object's, or the one named) that
// declares an operation of that name taking that many arguments.
void callOperation(ScenarioContext& ctx, const TargetExpr& t, const std::string& op,
                   const std::vector<CallArgument>& given) {
  // The target is resolved when the command runs, so it may name something made by earlier
  // commands.
  const Resolved r = ctx.resolve(t);
  std::vector<fw::Component*> candidates;
  if (fw::Component* c = r.asComponent()) {
    candidates.push_back(c);
  } else if (fw::GameObject* o = r.asObject()) {
    for (const auto& c : o->components()) {
      if (!c->pendingDestroy()) candidates.push_back(c.get());
    }
  } else {
    throw ScenarioError(t.text + " names " + describeResolved(r) + ", not an object or a component");
  }
  // Remembers the first component that has the operation with another argument count. The search
  // goes on, because a later component may take the given count; the message is used if none does.
  std::string wrongCount;
  for (fw::Component* c : candidates) {
    fw::Reflection reflection(c);
    c->reflect(reflection);
    const std::string lead = "call " + std::string(c->className()) + "." + op + ": ";
    // Name and count are matched together, so parameters() below has an entry for each given
    // argument.
    const fw::Operation* operation = reflection.findOperation(op, given.size());
    if (operation == nullptr) {
      const auto arities = reflection.aritiesOf(op);
      if (!arities.empty() && wrongCount.empty()) {
        wrongCount = lead + "it takes " + aritiesText(arities) + " argument" +
                     (arities.size() == 1 && arities[0] == 1 ? "" : "s") + ", not " +
                     std::to_string(given.size());
      }
      continue;
    }
    // From here on this component is the chosen one: an argument that does not convert ends the
    // command and does not send the search on to the next component.
    std::vector<fw::Value> values;
    for (std::size_t i = 0; i < given.size(); ++i) {
      std::string why;
      values.push_back(argumentOf(given[i], operation->parameters()[i], ctx, why));
      if (!why.empty()) throw ScenarioError(lead + "argument " + std::to_string(i + 1) + ": " + why);
    }
    std::string error;
    if (!operation->call(values, &error)) throw ScenarioError(lead + error);
    return;
  }
  if (!wrongCount.empty()) throw ScenarioError(wrongCount);
  throw ScenarioError(t.text + " has no operation " + op);
}

// Arguments stay words here. Their kinds are known once the target has been resolved and the
// operation found, so conversion errors appear when the command runs, not when it is read.
CommandFn parseCall(ArgumentReader& args, ParseContext& pc) {
  const TargetExpr t = args.target();
  const std::string op = args.word("OPERATION").text;
  if (!isIdentifier(op)) args.fail("OPERATION: '" + op + "' is not an operation name");
  std::vector<CallArgument> given;
  while (!args.atEnd()) {
    const Word& w = args.word("ARG");
    // Quoting turns the keyword off: "probe" in quotes is passed on as an ordinary argument.
    if (!w.quoted && w.text == "probe") {
      const std::string name = args.word("NAME after probe").text;
      if (!isIdentifier(name)) args.fail("probe NAME: '" + name + "' is not a name (letters, digits and _)");
      // Recorded while reading, so that a `probe NAME N` check further down can be refused if
      // nothing hands out that name.
      pc.probes.insert(name);
      given.push_back({w, name});
    } else {
      given.push_back({w, std::nullopt});
    }
  }
  return [t, op, given](ScenarioContext& ctx) { callOperation(ctx, t, op, given); };
}

// The class is checked while the scenario is read, so an unknown name, or a class without addTo,
// stops it before the command runs. The command keeps the class name, not the entry, and looks it
// up again at run time.
CommandFn parseSpawn(ArgumentReader& args, ParseContext& pc) {
  const std::string cls = args.word("Class").text;
  const fw::ScriptRegistry::Entry* entry = pc.runtime.scripts().find(cls);
  if (entry == nullptr) args.fail("no script class named '" + cls + "'");
  if (!entry->addTo) args.fail(cls + " cannot be made on its own");
  std::optional<TargetExpr> parent;
  if (!args.atEnd()) {
    args.keyword("under", {"under"});
    parent = args.target();
  }
  return [cls, parent](ScenarioContext& ctx) {
    // The parent is resolved before the new object is built, so a bad target leaves nothing half
    // made. Without `under` the object is instantiated with a null parent.
    fw::GameObject* under = parent ? &ctx.object(*parent) : nullptr;
    auto tree = std::make_unique<fw::GameObject>(cls);
    // The script is added while the object is still held here. instantiate then takes over
    // ownership of an object that already carries it.
    ctx.runtime().scripts().find(cls)->addTo(*tree);
    ctx.runtime().instantiate(std::move(tree), under);
  };
}

// Starts the counts of all operations over; the `calls` check counts from the last such point.
CommandFn parseCallsClear(ArgumentReader& args, ParseContext&) {
  args.keyword("clear", {"clear"});
  return [](ScenarioContext& ctx) { ctx.runtime().calls().clear(); };
}

// Whether the class declares an operation of that name, asked of a fresh
// instance on an object outside every scene (it never wakes).
bool declaresOperation(const fw::ScriptRegistry::Entry& entry, std::string_view op) {
  if (!entry.addTo) return true;  // nothing to ask; the count tells
  // The holder is a local, so it goes away with the trial instance on return. No counted arity
  // means that the class declares no such operation.
  fw::GameObject holder(entry.name);
  fw::Component& instance = entry.addTo(holder);
  fw::Reflection reflection(&instance);
  instance.reflect(reflection);
  return !reflection.aritiesOf(op).empty();
}

CheckFn parseCalls(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("Class.OPERATION").text;
  // The split is at the first dot: "Door.open.x" gives class "Door" and operation "open.x", which
  // is then refused as a name.
  const auto dot = name.find('.');
  const std::string cls = name.substr(0, dot);
  const std::string op = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (!isIdentifier(cls) || !isIdentifier(op)) args.fail("'" + name + "' is not Class.OPERATION");
  const fw::ScriptRegistry::Entry* entry = pc.runtime.scripts().find(cls);
  if (entry == nullptr) args.fail("no script class named '" + cls + "'");
  // Caught while reading, so that a misspelled operation is not mistaken for one that was never
  // called and does not satisfy a check for 0.
  if (!declaresOperation(*entry, op)) args.fail(cls + " has no operation " + op);
  const auto want = args.integer("N", 0, INT32_MAX);
  return [cls, op, want](ScenarioContext& ctx) -> CheckResult {
    const std::int64_t n = ctx.runtime().calls().count(cls, op);
    // The count must match exactly: three calls fail a check for 2.
    return {n == want,
            cls + "." + op + " called " + std::to_string(want) + " times since the last calls clear",
            std::to_string(n)};
  };
}

CheckFn parseProbe(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("NAME").text;
  // Names are collected in the order the lines are read, so a check placed above the call that
  // hands out its probe is refused.
  if (pc.probes.find(name) == pc.probes.end()) {
    args.fail("no call before this line hands out probe " + name);
  }
  const auto want = args.integer("N", 0, INT32_MAX);
  return [name, want](ScenarioContext& ctx) -> CheckResult {
    const std::int64_t n = ctx.probeCount(name);
    return {n == want, "probe " + name + " called " + std::to_string(want) + " times", std::to_string(n)};
  };
}

}  // namespace

void addCallCommands(std::vector<CommandEntry>& t) {
  // The name `calls` is used twice without a clash: as a command it clears the counts, and as a
  // check in the other table it compares one.
  t.push_back({"call", "call TARGET OPERATION [ARG ...] (an ARG may be probe NAME)", parseCall});
  t.push_back({"spawn", "spawn Class [under TARGET]", parseSpawn});
  t.push_back({"calls", "calls clear", parseCallsClear});
}

void addCallChecks(std::vector<CheckEntry>& t) {
  t.push_back({"calls", "calls Class.OPERATION N", parseCalls});
  t.push_back({"probe", "probe NAME N", parseProbe});
}

}  // namespace fareway::scenario
