// Commands that run the game and look at it: scene loads, frames, time,
// checks (`expect`, `until`), presses, keys, focus and marks.

#include <cctype>
#include <cmath>

#include "automation/bus_placement.hpp"
#include "automation/check_helpers.hpp"
#include "automation/scenario_commands.hpp"
#include "automation/value_match.hpp"
#include "engine/core/runtime.hpp"
#include "engine/media/audio_system.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_module.hpp"
#include "sdk/ads/input_routing.hpp"

namespace fareway::scenario {

namespace {

constexpr double kUntilSeconds = 30.0;  // unscaled seconds an `until` waits without `within`

// Asks for scene 0 and runs a frame at once. That frame counts, so a `replay` can't follow a
// `launch`.
CommandFn parseLaunch(ArgumentReader& args, ParseContext& pc) {
  if (pc.runtime.sceneCount() == 0) args.fail("the game has no scenes to launch");
  return [](ScenarioContext& ctx) {
    ctx.runtime().loadScene(0);
    ctx.runFrame();
  };
}

std::string sceneList(const fw::Runtime& r) {
  std::string out;
  for (int i = 0; i < r.sceneCount(); ++i)
    out += (i == 0 ? "" : ", ") + std::to_string(i) + " " + r.sceneNameAt(i);
  return out.empty() ? "none" : out;
}

CommandFn parseLoad(ArgumentReader& args, ParseContext& pc) {
  const Word& w = args.word("SCENE");
  int index = -1;
  // A bare integer is an index into the build list, and one out of range leaves -1 for the error
  // below. A quoted "2" is looked up as a scene's name instead.
  if (auto n = parseInteger(w.text); n && !w.quoted) {
    if (*n >= 0 && *n < pc.runtime.sceneCount()) index = static_cast<int>(*n);
  } else {
    index = pc.runtime.buildIndexOf(w.text);
  }
  if (index < 0) args.fail("no scene '" + w.text + "' in the build list (" + sceneList(pc.runtime) + ")");
  return [index](ScenarioContext& ctx) {
    ctx.runtime().loadScene(index);
    ctx.runFrame();
  };
}

CommandFn parseFrames(ArgumentReader& args, ParseContext& pc) {
  const auto n = args.integer("N", 0, 1'000'000'000);
  // The cap of 10^9 frames alone would allow far too long a run, so game time is limited as well:
  // at 60 frames a second, 24 hours are 5,184,000 frames.
  if (static_cast<double>(n) * pc.frameSeconds > kMaxRunSeconds) {
    args.fail("N: " + std::to_string(n) + " frames of " + formatNumber(pc.frameSeconds) +
              " s are beyond 24 hours of game time");
  }
  return [n](ScenarioContext& ctx) {
    for (std::int64_t i = 0; i < n; ++i) ctx.runFrame();
  };
}

CommandFn parseAdvance(ArgumentReader& args, ParseContext&) {
  const double seconds = args.runTime("SECONDS", true);
  return [seconds](ScenarioContext& ctx) { ctx.runFor(seconds); };
}

// The check that follows `expect` or `until`, read up to last with its own
// usage; its text is kept for the failure line of an `until`.
CheckFn parseCheck(ArgumentReader& args, ParseContext& pc, std::string_view lead, std::size_t last) {
  const Word& name = args.word("the check's name");
  // A quoted word is never taken as a check's name.
  const CheckEntry* entry = name.quoted ? nullptr : findCheck(name.text);
  if (entry == nullptr) {
    if (name.text == "expect")
      args.fail("write the check after '" + std::string(lead) + "' without 'expect'");
    args.fail("unknown check '" + name.text + "'");
  }
  // The check gets a reader of its own that stops at last, so it can't swallow the `within
  // SECONDS` of an `until`, and its errors show the usage of the check together with the leading
  // command.
  ArgumentReader sub = args.rest(std::string(lead) + " " + std::string(entry->usage), last);
  CheckFn check = entry->parse(sub, pc);
  sub.end();
  return check;
}

CommandFn parseExpect(ArgumentReader& args, ParseContext& pc) {
  CheckFn check = parseCheck(args, pc, "expect", args.last());
  // The words were read through the check's own reader, so this one still has to be moved past
  // them.
  args.skipRest();
  // Runs the check a single time and lets a ResolveError through; waiting for an object to appear
  // is left to `until`.
  return [check](ScenarioContext& ctx) { ctx.report(check(ctx)); };
}

CommandFn parseUntil(ArgumentReader& args, ParseContext& pc) {
  // A trailing "within SECONDS" belongs to the until, not to its check.
  std::size_t last = args.last();
  double within = kUntilSeconds;
  // The test of last keeps the unsigned subtraction from wrapping on a short line.
  const Word* w = last >= 2 ? args.at(last - 2) : nullptr;
  // At least one word must remain before `within` for the check's name, and a quoted "within"
  // counts as an argument of the check.
  if (w != nullptr && !w->quoted && w->text == "within" && last - 2 > args.position()) {
    auto s = parseDecimal(args.at(last - 1)->text);
    // Written as a negated comparison so that NaN is refused along with zero and negative numbers.
    if (!s || !(*s > 0.0))
      args.fail("within: '" + args.at(last - 1)->text + "' is not a number of seconds above 0");
    if (*s > kMaxRunSeconds) {
      args.fail("within: " + args.at(last - 1)->text + " s is beyond 24 hours of game time (at most 86400)");
    }
    within = *s;
    last -= 2;
  }
  // The check as written, quotes restored, stands in as the expectation when the check throws and
  // so has no text of its own.
  std::string written;
  for (std::size_t i = args.position(); i < last; ++i) {
    const Word& word = *args.at(i);
    written += (written.empty() ? "" : " ") + (word.quoted ? "\"" + word.text + "\"" : word.text);
  }
  CheckFn check = parseCheck(args, pc, "until", last);
  args.skipRest();
  return [check, within, written](ScenarioContext& ctx) {
    double waited = 0.0;
    CheckResult r;
    // The check comes before the frame, so a condition that already holds costs no frame, and the
    // state after the last frame is still looked at.
    while (true) {
      try {
        r = check(ctx);
      } catch (const ResolveError& e) {
        // Not there yet (a scene still loading, an object not spawned): wait on.
        if (!e.missing()) throw;
        // Turned into a failed result, so that if time runs out the report says what couldn't be
        // found.
        r = {false, written, e.what()};
      }
      // The slack absorbs rounding in the sum: ten frames of 0.1 s add up to just under 1, and
      // without it `within 1` would run an eleventh.
      if (r.holds || waited >= within - 1e-9) break;
      ctx.runFrame();
      // Counts the length of the frames run, not the game's clock, so the wait also ends in a game
      // whose time stands still.
      waited += ctx.frameSeconds();
    }
    r.expected = (r.expected.empty() ? written : r.expected) + " within " + formatNumber(within) + " s";
    ctx.report(r);
  };
}

CommandFn parsePress(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  return [t](ScenarioContext& ctx) {
    // Any control a pointer presses: a button, or a hold button held and let go at once.
    fw::Selectable& control = componentOn<fw::Selectable>(ctx.resolve(t), t, "button");
    // The press goes through the UI module where there is one; the control is pressed directly
    // only without it.
    if (auto* ui = ctx.runtime().module<fw::UiModule>()) {
      ui->pressButton(control);
    } else {
      control.press();
    }
  };
}

CommandFn parseKey(ArgumentReader& args, ParseContext&) {
  std::string key = args.word("NAME").text;
  // Lets Escape and escape name the same key. The cast to unsigned char is needed because tolower
  // is undefined for negative values.
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!fw::Input::isKeyName(key)) {
    args.fail("NAME: '" + key +
              "' is not a key the game knows (escape, space, return, the arrows left, right, "
              "up and down, a letter, a digit, f1 to f12, ...)");
  }
  const bool down = args.keyword("down or up", {"down", "up"}) == "down";
  // As a keyboard's key: the ads see it first.
  return [key, down](ScenarioContext& ctx) { fw::ads::routeKey(ctx.runtime(), key, down); };
}

CommandFn parseFocus(ArgumentReader& args, ParseContext&) {
  const bool foreground =
      args.keyword("background or foreground", {"background", "foreground"}) == "foreground";
  return [foreground](ScenarioContext& ctx) { ctx.runtime().services().setFocused(foreground); };
}

// `place X Y Z YAW` (degrees about the world's vertical) or `place TARGET`.
CommandFn parsePlace(ArgumentReader& args, ParseContext&) {
  const Word* first = args.peek();
  // The first word decides the form: a bare number means that four numbers follow, so an object
  // whose name is a number has to be quoted.
  if (first != nullptr && !first->quoted && parseDecimal(first->text)) {
    const double x = args.number("X");
    const double y = args.number("Y");
    const double z = args.number("Z");
    const double yaw = args.number("YAW");
    const fw::Vec3 at(x, y, z);
    // glm wants radians. A yaw of 0 leaves the bus facing along its own forward axis, and 90 turns
    // +z to +x.
    const fw::Quat turned = glm::angleAxis(glm::radians(static_cast<float>(yaw)), fw::Vec3(0.0f, 1.0f, 0.0f));
    return [at, turned](ScenarioContext& ctx) { BusPlacement::place(ctx, at, turned); };
  }
  const TargetExpr t = args.target("X Y Z YAW or TARGET");
  return [t](ScenarioContext& ctx) {
    // Read when the command runs, so a target that has moved gives the place where it is by then.
    const fw::Transform& pose = ctx.object(t).transform();
    BusPlacement::place(ctx, pose.position(), pose.rotation());
  };
}

CommandFn parseMark(ArgumentReader& args, ParseContext&) {
  const TargetExpr t = args.target();
  return [t](ScenarioContext& ctx) { ctx.mark(ctx.object(t)); };
}

CommandFn parseLogClear(ArgumentReader& args, ParseContext&) {
  args.keyword("clear", {"clear"});
  return [](ScenarioContext& ctx) { ctx.runtime().log().clear(); };
}

CommandFn parseSoundsClear(ArgumentReader& args, ParseContext& pc) {
  args.keyword("clear", {"clear"});
  // Tested at parse time, which is why the command below can use the module without asking again.
  if (pc.runtime.module<fw::AudioSystem>() == nullptr) {
    args.fail("sounds clear needs the sound system, which this game does not install");
  }
  // Moves the starting point from which `played` and `silent` count.
  return [](ScenarioContext& ctx) { ctx.setSoundsMark(ctx.runtime().module<fw::AudioSystem>()->mark()); };
}

}  // namespace

// Commands are entered by their first word alone; for `log` and `sounds` the parser itself reads
// the `clear` that must follow.
void addRunningCommands(std::vector<CommandEntry>& t) {
  t.push_back({"launch", "launch", parseLaunch});
  t.push_back({"load", "load SCENE", parseLoad});
  t.push_back({"frames", "frames N", parseFrames});
  t.push_back({"advance", "advance SECONDS", parseAdvance});
  t.push_back({"expect", "expect CHECK ...", parseExpect});
  t.push_back({"until", "until CHECK ... [within SECONDS]", parseUntil});
  t.push_back({"press", "press TARGET", parsePress});
  t.push_back({"key", "key NAME down|up", parseKey});
  t.push_back({"focus", "focus background|foreground", parseFocus});
  t.push_back({"place", "place X Y Z YAW | place TARGET", parsePlace});
  t.push_back({"mark", "mark TARGET", parseMark});
  t.push_back({"log", "log clear", parseLogClear});
  t.push_back({"sounds", "sounds clear", parseSoundsClear});
}

}  // namespace fareway::scenario
