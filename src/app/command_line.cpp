/*
 * Turns the program's arguments into a CommandLine, or throws a CommandLineError with the reason.
 * The kOptions table is the centre: Parser registers its entries with CLI11 and remembers which
 * entry belongs to which option, parseCommandLine walks the options in the order written and sets
 * the entry's flag or calls its reader, and usageText prints the help from the same table. Readers
 * judge one value at a time; rules between options come afterwards, when the order on the line no
 * longer matters. CLI11 only splits the arguments, so values arrive as text and are checked here.
 */
#include "app/command_line.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace fareway {

namespace {

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

// Reads the whole text as a T or gives nullopt. from_chars skips no spaces and takes no plus sign,
// and comparing ptr with end refuses leftovers: "12x" stops at the x. Overflow comes back in ec. A
// minus sign fails for an unsigned T but passes for a signed one, so callers check the range.
template <class T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// The scan comes first because from_chars alone would take "1e-3", "-1" and "inf". Here ".5" and
// "5." pass, "." fails for want of a digit and "1.2.3" at its second point.
std::optional<double> decimal(std::string_view text) {
  // Plain decimal only: digits, one point, no sign, exponent, "inf" or "nan".
  bool digit = false;
  bool point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Zero is accepted, and differs from leaving the option out, which keeps frames empty.
void readFrames(CommandLine& cmd, std::string_view v) {
  const auto n = wholeNumber<std::int64_t>(v);
  if (!n || *n < 0)
    throw CommandLineError("--frames: " + inQuotes(v) + " is not a whole number of frames (0 or more)");
  cmd.frames = *n;
}

void readFrameTime(CommandLine& cmd, std::string_view v) {
  const auto s = decimal(v);
  // "0.000" is a valid decimal, so zero has to be refused here.
  if (!s || !(*s > 0.0) || *s > CommandLine::kMaxFrameSeconds) {
    throw CommandLineError("--dt: " + inQuotes(v) +
                           " is not a frame time in seconds (more than 0, at most 1)");
  }
  cmd.frameSeconds = *s;
}

void readSeed(CommandLine& cmd, std::string_view v) {
  // Unsigned, so from_chars itself refuses "-1" and anything past the largest 64-bit value.
  const auto n = wholeNumber<std::uint64_t>(v);
  if (!n)
    throw CommandLineError("--seed: " + inQuotes(v) +
                           " is not a whole number from 0 to 18446744073709551615");
  cmd.seed = *n;
}

// Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2" as the
// height, which is no whole number. Width and height are set together or not at all, so later code
// may test windowWidth alone.
void readSize(CommandLine& cmd, std::string_view v) {
  const auto x = v.find('x');
  const auto w = x == std::string_view::npos ? std::nullopt : wholeNumber<int>(v.substr(0, x));
  const auto h = x == std::string_view::npos ? std::nullopt : wholeNumber<int>(v.substr(x + 1));
  const auto side = [](const std::optional<int>& n) {
    return n && *n >= CommandLine::kMinWindowSide && *n <= CommandLine::kMaxWindowSide;
  };
  if (!side(w) || !side(h)) {
    throw CommandLineError("--size: " + inQuotes(v) + " is not a window size WIDTHxHEIGHT in pixels (each " +
                           std::to_string(CommandLine::kMinWindowSide) + " to " +
                           std::to_string(CommandLine::kMaxWindowSide) + ", e.g. 1280x720)");
  }
  cmd.windowWidth = *w;
  cmd.windowHeight = *h;
}

void readAfterFrames(CommandLine& cmd, std::string_view v) {
  const auto n = wholeNumber<std::int64_t>(v);
  if (!n || *n < 1) {
    throw CommandLineError("--after-frames: " + inQuotes(v) + " is not a whole number of frames (1 or more)");
  }
  cmd.afterFrames = *n;
}

// One option of the game: a flag, or one that takes a value and reads it.
struct OptionSpec {
  const char* name;
  const char* value;  // what the help calls the value; nullptr for a flag
  const char* help;
  // An entry sets either flag or read, in step with value: Parser registers by value and
  // parseCommandLine acts by flag, so an entry with a null value needs its flag pointer.
  bool CommandLine::*flag = nullptr;
  void (*read)(CommandLine&, std::string_view) = nullptr;
};

// A new entry is parsed and listed in the help without further work, but its conflicts with other
// options have to be added at the end of parseCommandLine. Paths are stored as written, with no
// look at the disk.
const OptionSpec kOptions[] = {
    {"--headless", nullptr, "run without a window or sound device, with a fixed frame time",
     &CommandLine::headless},
    {"--frames", "N", "headless: run N frames (default: 5 seconds of game time)", nullptr, readFrames},
    {"--dt", "S", "headless: seconds per frame (default 1/60, at most 1)", nullptr, readFrameTime},
    {"--seed", "N", "seed the game's random numbers (default: from the clock)", nullptr, readSeed},
    {"--data-dir", "DIR",
     "where saved progress and fareway.log live\n(default: $XDG_DATA_HOME/fareway, else "
     "~/.local/share/fareway)",
     nullptr, [](CommandLine& cmd, std::string_view v) { cmd.dataDir = std::filesystem::path(v); }},
    {"--scenario", "FILE",
     "run a scenario file headless and check what it expects;\nwithout --data-dir it starts from a fresh, "
     "empty data "
     "folder\nexit status: 0 all checks passed, 1 a check failed, 2 the file is wrong",
     nullptr, [](CommandLine& cmd, std::string_view v) { cmd.scenario = std::filesystem::path(v); }},
    {"--record", "FILE",
     "write the whole run to FILE as a replay (every run keeps its\nlast ten minutes, which F9 saves in the "
     "data folder's replays/)",
     nullptr, [](CommandLine& cmd, std::string_view v) { cmd.record = std::filesystem::path(v); }},
    {"--replay", "FILE",
     "play a replay back (with --headless as fast as it goes) and say\nwhether the run went as recorded; "
     "exit status: 0 it did, 1 it\nwent otherwise, 2 the file cannot be played",
     nullptr, [](CommandLine& cmd, std::string_view v) { cmd.replay = std::filesystem::path(v); }},
    {"--window", nullptr,
     "with --scenario: run it in a real window with the renderer\n(frames at the fixed frame time, drawn, "
     "not paced)",
     &CommandLine::window},
    {"--fullscreen", nullptr, "start in borderless fullscreen (F11 switches)", &CommandLine::fullscreen},
    {"--size", "WxH", "window size in pixels (default 1280x720; also with --window)", nullptr, readSize},
    {"--screenshot", "FILE", "write a PNG of the window after the first frame (see\n--after-frames) and exit",
     nullptr, [](CommandLine& cmd, std::string_view v) { cmd.screenshot = std::filesystem::path(v); }},
    {"--after-frames", "N", "with --screenshot: after N frames instead", nullptr, readAfterFrames},
    {"--verbose", nullptr, "also print the game's log on stderr as it is written", &CommandLine::verbose},
    {"--version", nullptr, "print the version and exit", &CommandLine::version},
};

constexpr const char* kFooter =
    "Fareway, a bus-driving game: pick passengers up, drive them to their stop.\n"
    "\n"
    "Environment:\n"
    "  FAREWAY_DATA_DIR   the folder of the game's data (levels, chunks, ads, links);\n"
    "                     when set, the only place looked in\n"
    "\n"
    "Keys:\n"
    "  arrows or WASD     drive: up is gas, down brakes and reverses, left and right steer\n"
    "  space              handbrake\n"
    "  Escape             in the main menu: asks whether to quit\n"
    "  F11                switches between the window and fullscreen\n"
    "  F9                 saves the last ten minutes as a replay in the data folder's replays/\n"
    "  gamepad            left stick or d-pad steers, right trigger gas, left trigger brake,\n"
    "                     A handbrake, B or Back is Escape\n"
    "\n"
    "Exit status: 0 done, 1 the game or a scenario check failed or a replay went otherwise than\n"
    "recorded, 2 a wrong argument, scenario file or replay file.";

// The game's command line as CLI11 reads it: every value as written, so
// that the game words what is wrong with it.
struct Parser {
  CLI::App app{"", "fareway"};
  // CLI11 holds a reference to each string, so the vector gets its full size up front and must not
  // grow. parseCommandLine reads the option's own results instead, which keep repeated occurrences
  // apart.
  std::vector<std::string> written = std::vector<std::string>(std::size(kOptions));
  // The help flag has no entry here; parse throws CallForHelp before it could be looked up.
  std::map<const CLI::Option*, const OptionSpec*> specs;

  Parser() {
    // Unknown arguments collect in remaining() instead of throwing, so that parseCommandLine words
    // that error.
    app.allow_extras();
    app.set_help_flag("-h,--help", "print this text and exit");
    app.footer(kFooter);
    // TakeAll keeps the values of a repeated option, so that parseCommandLine sees the repeat and
    // can name it.
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
      const OptionSpec& entry = kOptions[i];
      CLI::Option* option = nullptr;
      if (entry.value == nullptr) {
        option = app.add_flag(entry.name, written[i], entry.help);
      } else {
        // Taking none lets the game say which option needs one.
        option = app.add_option(entry.name, written[i], entry.help)
                     ->expected(0, 1)
                     ->type_name(entry.value)
                     ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
      }
      specs[option] = &entry;
    }
  }
};

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine cmd;
  Parser parser;
  // This overload of parse takes its arguments from the back of the vector, so they go in last
  // first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    parser.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp is itself a ParseError, so its handler must stand before the general one.
    // Returning here skips every check below: "--help --frames x" still prints the help.
    cmd.help = true;
    return cmd;
  } catch (const CLI::ParseError& e) {
    throw CommandLineError(e.what());
  }
  // Like help, this wins over wrong values and unknown arguments, which are looked at only further
  // down.
  if (parser.app.get_option("--version")->count() > 0) {
    cmd.version = true;
    return cmd;
  }

  std::map<const CLI::Option*, std::size_t> times;
  // An option appears here once per occurrence, and times pairs the nth occurrence with its nth
  // result. For "--seed 1 --seed 2" the second visit has time 1 and is refused. Flags continue
  // before that test.
  for (const CLI::Option* option : parser.app.parse_order()) {
    const OptionSpec& entry = *parser.specs.at(option);
    const std::size_t time = times[option]++;
    const std::string& value = option->results().at(time);
    if (entry.flag != nullptr) {
      // CLI11 gives a flag written without a value as "true".
      if (value != "true") throw CommandLineError(std::string(entry.name) + " takes no value");
      cmd.*entry.flag = true;
      continue;
    }
    if (time > 0) throw CommandLineError(std::string(entry.name) + " is given twice");
    if (value.empty()) throw CommandLineError(std::string(entry.name) + " needs a value");
    entry.read(cmd, value);
  }
  // Comes after the loop, so a bad value is reported before an unknown argument, wherever each
  // stands.
  if (const auto extra = parser.app.remaining(); !extra.empty()) {
    throw CommandLineError("unknown argument " + inQuotes(extra.front()) + " (see --help)");
  }

  if (cmd.scenario && cmd.frames) {
    throw CommandLineError("--frames cannot be used with --scenario: the scenario says how long it runs");
  }
  if (cmd.record && cmd.scenario) {
    throw CommandLineError(
        "--record cannot be used with --scenario: a scenario reaches into the game past what a player gives "
        "it, which a replay cannot hold");
  }
  if (cmd.replay) {
    // The replay brings its own start: the game's seed, frame times, store and scene.
    for (const auto& [given, option] :
         {std::pair{cmd.scenario.has_value(), "--scenario"}, std::pair{cmd.record.has_value(), "--record"},
          std::pair{cmd.frames.has_value(), "--frames"}, std::pair{cmd.frameSeconds.has_value(), "--dt"},
          std::pair{cmd.seed.has_value(), "--seed"}, std::pair{cmd.dataDir.has_value(), "--data-dir"}}) {
      if (given) {
        throw CommandLineError(
            std::string(option) +
            " cannot be used with --replay: the replay plays from the start it recorded, in a "
            "data folder of its own");
      }
    }
  }
  if (cmd.afterFrames && !cmd.screenshot) {
    throw CommandLineError("--after-frames needs --screenshot: it says when the screenshot is taken");
  }
  // This also refuses --window with --replay, since --scenario was ruled out for replays above.
  if (cmd.window && !cmd.scenario) {
    throw CommandLineError(
        "--window needs --scenario: the game itself opens a window unless --headless is given");
  }
  if (cmd.window && cmd.headless) throw CommandLineError("--window cannot be used with --headless");
  // Covers the runs that open no window. It must come before headless is set for scenarios below,
  // or the message would blame a --headless that was never given. With several window options the
  // first in this chain is named.
  if (cmd.headless || (cmd.scenario && !cmd.window)) {
    const char* windowOption = cmd.screenshot    ? "--screenshot"
                               : cmd.fullscreen  ? "--fullscreen"
                               : cmd.windowWidth ? "--size"
                                                 : nullptr;
    if (windowOption != nullptr) {
      throw CommandLineError(std::string(windowOption) + " needs the window: it cannot be used with " +
                             (cmd.headless ? "--headless" : "--scenario without --window"));
    }
  }
  // The check above left only scenarios with --window here; --size stays allowed for them.
  if (cmd.window && (cmd.screenshot || cmd.fullscreen)) {
    throw CommandLineError(
        std::string(cmd.screenshot ? "--screenshot" : "--fullscreen") +
        " cannot be used with --scenario: the scenario's own screenshot lines take pictures");
  }
  // A scenario runs without a window unless --window asks for one.
  if (cmd.scenario && !cmd.window) cmd.headless = true;
  return cmd;
}

std::string usageText() { return Parser().app.help(); }

}  // namespace fareway
