#include "app/command_line.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace fareway {

namespace {

std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

template <class T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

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

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args) {
  CommandLine cmd;
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }

    auto flag = [&] {
      if (inlineValue) throw CommandLineError(std::string(name) + " takes no value");
    };
    auto value = [&]() -> std::string_view {
      if (inlineValue) {
        if (inlineValue->empty()) throw CommandLineError(std::string(name) + " needs a value");
        return *inlineValue;
      }
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        throw CommandLineError(std::string(name) + " needs a value");
      }
      return args[++i];
    };
    auto once = [&] {
      for (const auto& s : seen) {
        if (s == name) throw CommandLineError(std::string(name) + " is given twice");
      }
      seen.emplace_back(name);
    };

    if (name == "--help" || name == "-h") {
      flag();
      cmd.help = true;
      return cmd;
    }
    if (name == "--version") {
      flag();
      cmd.version = true;
      return cmd;
    }
    if (name == "--headless") {
      flag();
      cmd.headless = true;
    } else if (name == "--verbose") {
      flag();
      cmd.verbose = true;
    } else if (name == "--frames") {
      once();
      const std::string_view v = value();
      auto n = wholeNumber<std::int64_t>(v);
      if (!n || *n < 0) throw CommandLineError("--frames: " + quoted(v) + " is not a whole number of frames (0 or more)");
      cmd.frames = *n;
    } else if (name == "--dt") {
      once();
      const std::string_view v = value();
      auto s = decimal(v);
      if (!s || !(*s > 0.0) || *s > CommandLine::kMaxFrameSeconds) {
        throw CommandLineError("--dt: " + quoted(v) + " is not a frame time in seconds (more than 0, at most 1)");
      }
      cmd.frameSeconds = *s;
    } else if (name == "--seed") {
      once();
      const std::string_view v = value();
      auto n = wholeNumber<std::uint64_t>(v);
      if (!n) throw CommandLineError("--seed: " + quoted(v) + " is not a whole number from 0 to 18446744073709551615");
      cmd.seed = *n;
    } else if (name == "--data-dir") {
      once();
      cmd.dataDir = std::filesystem::path(value());
    } else if (name == "--scenario") {
      once();
      cmd.scenario = std::filesystem::path(value());
    } else if (name == "--fullscreen") {
      flag();
      cmd.fullscreen = true;
    } else if (name == "--size") {
      once();
      const std::string_view v = value();
      const auto x = v.find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : wholeNumber<int>(v.substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : wholeNumber<int>(v.substr(x + 1));
      auto side = [](const std::optional<int>& n) {
        return n && *n >= CommandLine::kMinWindowSide && *n <= CommandLine::kMaxWindowSide;
      };
      if (!side(w) || !side(h)) {
        throw CommandLineError("--size: " + quoted(v) + " is not a window size WIDTHxHEIGHT in pixels (each " +
                               std::to_string(CommandLine::kMinWindowSide) + " to " +
                               std::to_string(CommandLine::kMaxWindowSide) + ", e.g. 1280x720)");
      }
      cmd.windowWidth = *w;
      cmd.windowHeight = *h;
    } else if (name == "--screenshot") {
      once();
      cmd.screenshot = std::filesystem::path(value());
    } else if (name == "--after-frames") {
      once();
      const std::string_view v = value();
      auto n = wholeNumber<std::int64_t>(v);
      if (!n || *n < 1) throw CommandLineError("--after-frames: " + quoted(v) + " is not a whole number of frames (1 or more)");
      cmd.afterFrames = *n;
    } else {
      throw CommandLineError("unknown argument " + quoted(arg) + " (see --help)");
    }
  }
  if (cmd.scenario && cmd.frames) {
    throw CommandLineError("--frames cannot be used with --scenario: the scenario says how long it runs");
  }
  if (cmd.afterFrames && !cmd.screenshot) {
    throw CommandLineError("--after-frames needs --screenshot: it says when the screenshot is taken");
  }
  if (cmd.headless || cmd.scenario) {
    const char* windowOption = cmd.screenshot ? "--screenshot" : cmd.fullscreen ? "--fullscreen"
                               : cmd.windowWidth ? "--size" : nullptr;
    if (windowOption != nullptr) {
      throw CommandLineError(std::string(windowOption) + " needs the window: it cannot be used with " +
                             (cmd.scenario ? "--scenario" : "--headless"));
    }
  }
  // A scenario always runs without a window.
  if (cmd.scenario) cmd.headless = true;
  return cmd;
}

std::string usageText() {
  return "Usage: fareway [--headless] [options]\n"
         "\n"
         "Fareway, a bus-driving game: pick passengers up, drive them to their stop.\n"
         "\n"
         "Options:\n"
         "  --headless         run without a window or sound device, with a fixed frame time\n"
         "  --frames N         headless: run N frames (default: 5 seconds of game time)\n"
         "  --dt S             headless: seconds per frame (default 1/60, at most 1)\n"
         "  --seed N           seed the game's random numbers (default: from the clock)\n"
         "  --data-dir DIR     where saved progress and fareway.log live\n"
         "                     (default: $XDG_DATA_HOME/fareway, else ~/.local/share/fareway)\n"
         "  --scenario FILE    run a scenario file headless and check what it expects;\n"
         "                     without --data-dir it starts from a fresh, empty data folder\n"
         "                     exit status: 0 all checks passed, 1 a check failed, 2 the file is wrong\n"
         "  --fullscreen       start in borderless fullscreen (F11 switches)\n"
         "  --size WxH         window size in pixels (default 1280x720)\n"
         "  --screenshot FILE  write a PNG of the window after the first frame (see\n"
         "                     --after-frames) and exit\n"
         "  --after-frames N   with --screenshot: after N frames instead\n"
         "  --verbose          also print the game's log on stderr as it is written\n"
         "  --version          print the version and exit\n"
         "  --help             print this text and exit\n";
}

}  // namespace fareway
