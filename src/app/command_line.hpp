#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fareway {

// What the player or a script asked for on the command line.
struct CommandLine {
  static constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
  static constexpr int kMinWindowSide = 64;     // pixels
  static constexpr int kMaxWindowSide = 16384;  // pixels
  static constexpr double kMaxFrameSeconds = 1.0;

  bool help = false;
  bool version = false;
  bool headless = false;
  bool verbose = false;                // the game's log also goes to stderr as it is written
  std::optional<std::int64_t> frames;  // headless demo length; unset: a few seconds
  std::optional<double> frameSeconds;  // fixed frame time of headless runs, seconds
  std::optional<std::uint64_t> seed;   // unset: seeded from the clock
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> scenario;
  std::optional<std::filesystem::path> record;  // the whole run written there as a replay
  std::optional<std::filesystem::path> replay;  // a replay to play back instead of playing
  bool window = false;  // the scenario runs in a real window with the renderer
  // The window.
  bool fullscreen = false;         // borderless, at the desktop's resolution
  std::optional<int> windowWidth;  // pixels, from --size WxH
  std::optional<int> windowHeight;
  std::optional<std::filesystem::path> screenshot;  // a PNG of the window, then exit
  std::optional<std::int64_t> afterFrames;          // frames before the screenshot (default 1)
};

// One line naming the argument and what is wrong with it.
class CommandLineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. "--name value" and
// "--name=value" both work; --help and --version win over what follows them.
CommandLine parseCommandLine(std::span<const std::string_view> args);

// The text --help prints.
std::string usageText();

}  // namespace fareway
