// Commands that set the game up: bound names, presets, the random seed, the
// frame time, stored progress, the menu selection and the device's memory.

#include <cstdint>

#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

// The game class whose static fields hold the menu selection.
constexpr std::string_view kMenuClass = "MainMenuControllerOrvantaQX_Ridemark";

CommandFn parseLet(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("NAME").text;
  if (!isIdentifier(name)) args.fail("NAME: '" + name + "' is not a name (letters, digits and _)");
  const TargetExpr t = args.target();
  pc.bound.insert(name);
  return [name, t](ScenarioContext& ctx) { ctx.bind(name, ctx.resolve(t)); };
}

CommandFn parsePreset(ArgumentReader& args, ParseContext& pc) {
  TargetExpr t = args.target("Class.field");
  const Word value = args.word("VALUE");
  if (t.base != TargetExpr::Base::Class || t.steps.empty()) {
    args.fail("'" + t.text + "' is not Class.field");
  }
  for (const auto& s : t.steps) {
    if (s.kind != TargetExpr::Step::Kind::Field && s.kind != TargetExpr::Step::Kind::Index) {
      args.fail("'" + t.text + "' is not Class.field (fields, records and [i] only)");
    }
  }
  if (t.steps.front().kind != TargetExpr::Step::Kind::Field) args.fail("'" + t.text + "' is not Class.field");
  if (pc.runtime.scripts().find(t.name) == nullptr) args.fail("no script class named '" + t.name + "'");
  const int line = args.lineNumber();
  return [t, value, line](ScenarioContext& ctx) { ctx.addPreset({t.name, t, value, line}); };
}

CommandFn parseSeed(ArgumentReader& args, ParseContext&) {
  const auto seed = static_cast<std::uint64_t>(args.integer("N", 0, INT64_MAX));
  return [seed](ScenarioContext& ctx) { ctx.runtime().random().seed(seed); };
}

CommandFn parseDt(ArgumentReader& args, ParseContext&) {
  const double seconds = args.positive("SECONDS");
  if (seconds > 1.0) args.fail("SECONDS: a frame may take at most 1 second");
  return [seconds](ScenarioContext& ctx) { ctx.setFrameSeconds(seconds); };
}

CommandFn parsePrefs(ArgumentReader& args, ParseContext&) {
  const std::string op = args.keyword("set or delete", {"set", "delete"});
  const std::string key = args.word("KEY").text;
  if (key.empty()) args.fail("KEY must not be empty");
  if (op == "delete") {
    return [key](ScenarioContext& ctx) { ctx.runtime().prefs().deleteKey(key); };
  }
  const int value = static_cast<int>(args.integer("INT", INT32_MIN, INT32_MAX));
  return [key, value](ScenarioContext& ctx) { ctx.runtime().prefs().setInt(key, value); };
}

CommandFn parseSelect(ArgumentReader& args, ParseContext& pc) {
  std::vector<std::pair<std::string, std::int64_t>> fields;
  while (!args.atEnd()) {
    const Word& w = args.word("mode=M, levelNo=L or carNumber=C");
    const auto eq = w.text.find('=');
    const std::string key = w.text.substr(0, eq);
    if (w.quoted || eq == std::string::npos || (key != "mode" && key != "levelNo" && key != "carNumber")) {
      args.fail("'" + w.text + "' is not mode=M, levelNo=L or carNumber=C");
    }
    for (const auto& f : fields) {
      if (f.first == key) args.fail(key + " is given twice");
    }
    const auto value = parseInteger(std::string_view(w.text).substr(eq + 1));
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
      args.fail("'" + w.text + "': the value is not a whole number");
    fields.emplace_back(key, *value);
  }
  if (fields.empty()) args.fail("missing mode=M, levelNo=L or carNumber=C");
  const auto* entry = pc.runtime.scripts().find(kMenuClass);
  if (entry == nullptr || !entry->reflectStatics) notAvailableYet(args, "select", "menu selection");
  return [fields](ScenarioContext& ctx) {
    const auto* e = ctx.runtime().scripts().find(kMenuClass);
    fw::Reflection statics;
    e->reflectStatics(statics);
    for (const auto& [key, value] : fields) {
      const fw::Field* f = statics.findField(key);
      if (f == nullptr || !f->set(fw::Value(value))) {
        throw ScenarioError("select: " + std::string(kMenuClass) + " has no whole-number field " + key);
      }
    }
  };
}

CommandFn parseDeviceMemory(ArgumentReader& args, ParseContext&) {
  const int mb = static_cast<int>(args.integer("MB", 1, INT32_MAX));
  return [mb](ScenarioContext& ctx) { ctx.runtime().services().overrideDeviceMemoryMB(mb); };
}

}  // namespace

void addSetupCommands(std::vector<CommandEntry>& t) {
  t.push_back({"let", "let NAME TARGET", parseLet});
  t.push_back({"preset", "preset Class.field VALUE", parsePreset});
  t.push_back({"seed", "seed N", parseSeed});
  t.push_back({"dt", "dt SECONDS", parseDt});
  t.push_back({"prefs", "prefs set KEY INT | prefs delete KEY", parsePrefs});
  t.push_back({"select", "select [mode=M] [levelNo=L] [carNumber=C]", parseSelect});
  t.push_back({"device-memory", "device-memory MB", parseDeviceMemory});
}

}  // namespace fareway::scenario
