// Commands that set the game up: bound names, presets, the random seed, the
// frame time, stored progress, the menu selection, the device's memory and
// the progress of background loads.

#include <cstdint>

#include "automation/scenario_commands.hpp"
#include "automation/scenario_error.hpp"
#include "engine/core/runtime.hpp"

namespace fareway::scenario {

namespace {

// The game class whose static fields hold the menu selection.
constexpr std::string_view kMenuClass = "MainMenuControllerOrvantaQX_Ridemark";

// The target is read here but resolved when the command runs, so the name is bound to what the
// target means at that point of the scenario.
CommandFn parseLet(ArgumentReader& args, ParseContext& pc) {
  const std::string name = args.word("NAME").text;
  if (!isIdentifier(name)) args.fail("NAME: '" + name + "' is not a name (letters, digits and _)");
  const TargetExpr t = args.target();
  // Bound names are noted while parsing, since no command has run yet to bind them in a context.
  // The target is read first, so the name is not yet in the set while its own target is parsed.
  pc.bound.insert(name);
  return [name, t](ScenarioContext& ctx) { ctx.bind(name, ctx.resolve(t)); };
}

// The entries of a list written [V, V, ...] from the words still to come:
// the first opens with "[", the last closes with "]", commas part the
// entries (a quoted entry stays one). Nullopt when VALUE is not a list.
std::optional<std::vector<Word>> readList(ArgumentReader& args) {
  const Word* first = args.peek();
  // Nothing has been taken from args at this point, so after nullopt the caller can still read the
  // same word as a plain value. A quoted word is a plain value even when it starts with a bracket.
  if (first == nullptr || first->quoted || !first->text.starts_with('[')) return std::nullopt;
  std::vector<Word> entries;
  bool wantEntry = true;  // after "[" or a comma
  bool closed = false;
  // add and comma share wantEntry, which makes entries and commas alternate: two entries in a row
  // fail in add, two commas in a row fail in comma.
  const auto add = [&](Word w) {
    if (!wantEntry) args.fail("entries of a list are parted by commas: [V, V, ...]");
    entries.push_back(std::move(w));
    wantEntry = false;
  };
  const auto comma = [&] {
    if (wantEntry) args.fail("an empty entry in the list");
    wantEntry = true;
  };
  for (bool firstWord = true; !args.atEnd(); firstWord = false) {
    if (closed) args.fail("unexpected '" + args.peek()->text + "' after the list's closing ]");
    const Word w = args.word("VALUE");
    // Quoted words skip the splitting below, so commas and brackets inside them stay part of the
    // entry.
    if (w.quoted) {
      add(w);
      continue;
    }
    std::string_view text = w.text;
    if (firstWord) text.remove_prefix(1);
    if (args.atEnd()) {
      if (!text.ends_with(']')) args.fail("the list has no closing ]");
      text.remove_suffix(1);
      closed = true;
    }
    // Splits one word at its commas. For [1, 2] the words are "[1," and "2]": the first becomes
    // "1,", which adds 1, takes the comma and then stops on the empty rest; the second becomes
    // "2", which is allowed because the comma set wantEntry.
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t cut = std::min(text.find(',', start), text.size());
      if (cut > start) add(Word{std::string(text.substr(start, cut - start)), false});
      if (cut == text.size()) break;
      comma();
      start = cut + 1;
    }
  }
  // A comma just before the bracket, as in [1,], still waits for an entry and fails. [] also waits
  // but has no entries, so it is returned as an empty list, which is not the same as nullopt.
  if (wantEntry && !entries.empty()) args.fail("an empty entry in the list");
  return entries;
}

// The form of the target and the class name are checked while parsing, so a mistake in them stops
// the scenario before its first command. The command itself just hands the finished preset to the
// context.
CommandFn parsePreset(ArgumentReader& args, ParseContext& pc) {
  TargetExpr t = args.target("Class.field");
  if (t.base != TargetExpr::Base::Class || t.steps.empty()) {
    args.fail("'" + t.text + "' is not Class.field");
  }
  for (const auto& s : t.steps) {
    if (s.kind != TargetExpr::Step::Kind::Field && s.kind != TargetExpr::Step::Kind::Index) {
      args.fail("'" + t.text + "' is not Class.field (fields, records and [i] only)");
    }
  }
  // The loop above lets an index through at any place, so Class[0] gets this far; the first step
  // has to name a field.
  if (t.steps.front().kind != TargetExpr::Step::Kind::Field) args.fail("'" + t.text + "' is not Class.field");
  if (pc.runtime.scripts().find(t.name) == nullptr) args.fail("no script class named '" + t.name + "'");
  // Either the list or the value is filled in below, depending on how VALUE is written. The line
  // number travels with the preset.
  ScenarioContext::Preset preset{t.name, t, {}, std::nullopt, args.lineNumber()};
  if (auto list = readList(args)) {
    preset.list = std::move(*list);
  } else {
    preset.value = args.word("VALUE");
  }
  return [preset](ScenarioContext& ctx) { ctx.addPreset(preset); };
}

CommandFn parseSeed(ArgumentReader& args, ParseContext&) {
  // The range starts at 0, so the cast to unsigned does not change the number.
  const auto seed = static_cast<std::uint64_t>(args.integer("N", 0, INT64_MAX));
  return [seed](ScenarioContext& ctx) { ctx.runtime().random().seed(seed); };
}

CommandFn parseDt(ArgumentReader& args, ParseContext& pc) {
  const double seconds = args.positive("SECONDS");
  if (seconds > 1.0) args.fail("SECONDS: a frame may take at most 1 second");
  // The new frame time is set twice: here for the parsing that follows, and in the command for the
  // run, which begins after the whole scenario has been parsed.
  pc.frameSeconds = seconds;
  return [seconds](ScenarioContext& ctx) { ctx.setFrameSeconds(seconds); };
}

CommandFn parsePrefs(ArgumentReader& args, ParseContext&) {
  const std::string op = args.keyword("set or delete", {"set", "delete"});
  const std::string key = args.word("KEY").text;
  if (key.empty()) args.fail("KEY must not be empty");
  if (op == "delete") {
    return [key](ScenarioContext& ctx) { ctx.runtime().prefs().deleteKey(key); };
  }
  // Read for set alone, as delete ends with the key. The range is that of a 32-bit int, so the
  // cast loses nothing.
  const int value = static_cast<int>(args.integer("INT", INT32_MIN, INT32_MAX));
  return [key, value](ScenarioContext& ctx) { ctx.runtime().prefs().setInt(key, value); };
}

CommandFn parseSelect(ArgumentReader& args, ParseContext& pc) {
  std::vector<std::pair<std::string, std::int64_t>> fields;
  while (!args.atEnd()) {
    const Word& w = args.word("mode=M, levelNo=L or carNumber=C");
    const auto eq = w.text.find('=');
    const std::string key = w.text.substr(0, eq);
    // A word without "=" leaves eq at npos and key holding the whole word, so a bare "mode" would
    // pass the name tests; the npos test is what stops it before eq + 1 wraps round to 0 below.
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
  // Tested while parsing, so a game without this class or its static fields is reported before
  // anything runs. The command below relies on this and uses the entry without testing it again.
  if (entry == nullptr || !entry->reflectStatics) notAvailableYet(args, "select", "menu selection");
  return [fields](ScenarioContext& ctx) {
    const auto* e = ctx.runtime().scripts().find(kMenuClass);
    fw::Reflection statics;
    e->reflectStatics(statics);
    for (const auto& [key, value] : fields) {
      const fw::Field* f = statics.findField(key);
      // Fields are set one at a time in the order written, so when a later one fails, those before
      // it keep their new values.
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

CommandFn parseLoading(ArgumentReader& args, ParseContext&) {
  if (args.keyword("hold or release", {"hold", "release"}) == "release") {
    return [](ScenarioContext& ctx) { ctx.runtime().releaseAsyncLoad(); };
  }
  const double p = args.number("P");
  // Both ends are allowed: 0 and 0.9 pass, 0.95 fails. The reader already stands behind P, so the
  // word at position() - 1 is P as the scenario spells it.
  if (p < 0.0 || p > 0.9)
    args.fail("P: a background load reports 0 to 0.9 while it builds, not " +
              args.at(args.position() - 1)->text);
  return [p](ScenarioContext& ctx) { ctx.runtime().holdNextAsyncLoad(p); };
}

}  // namespace

void addSetupCommands(std::vector<CommandEntry>& t) {
  t.push_back({"let", "let NAME TARGET", parseLet});
  t.push_back({"preset", "preset Class.field VALUE | preset Class.field [V, V, ...]", parsePreset});
  t.push_back({"seed", "seed N", parseSeed});
  t.push_back({"dt", "dt SECONDS", parseDt});
  t.push_back({"prefs", "prefs set KEY INT | prefs delete KEY", parsePrefs});
  t.push_back({"select", "select [mode=M] [levelNo=L] [carNumber=C]", parseSelect});
  t.push_back({"device-memory", "device-memory MB", parseDeviceMemory});
  t.push_back({"loading", "loading hold P | loading release", parseLoading});
}

}  // namespace fareway::scenario
