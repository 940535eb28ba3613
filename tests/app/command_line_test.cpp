/*
 * Checks how command-line arguments become settings and what the player is told when they are
 * refused. Each test hands a list of arguments to the parser directly, with no process or window
 * started. Accepted lines are judged by the fields of the returned CommandLine, refused ones by
 * the exact text of the CommandLineError thrown. The refusals sit in one table, so a reworded
 * message means changing its row there. The tests share no state and can run in any order.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace fareway {
namespace {

// Lets a test write its arguments as a braced list. The program's own name is not part of it: an
// empty list means that nothing was given.
CommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args); }

TEST(CommandLine, NothingGivenMeansTheWindowedGameWithDefaults) {
  const CommandLine c = parse({});
  EXPECT_FALSE(c.headless);
  // These fields are empty when the option is absent, so a given --frames 0, which is a valid
  // count, can be told from no --frames at all.
  EXPECT_FALSE(c.frames);
  EXPECT_FALSE(c.frameSeconds);
  EXPECT_FALSE(c.seed);
  EXPECT_FALSE(c.dataDir);
  EXPECT_FALSE(c.scenario);
}

TEST(CommandLine, ReadsEveryOptionInBothForms) {
  // Mixes "--name value" with "--name=value". The seed is 2^64 - 1, the largest an unsigned 64-bit
  // number holds, and the space in the folder name shows that a value is not split.
  const CommandLine c = parse({"--headless", "--frames", "120", "--dt=0.02", "--seed", "18446744073709551615",
                               "--data-dir=/tmp/fw data", "--verbose"});
  EXPECT_TRUE(c.headless);
  EXPECT_TRUE(c.verbose);
  EXPECT_EQ(c.frames, 120);
  EXPECT_DOUBLE_EQ(*c.frameSeconds, 0.02);
  EXPECT_EQ(c.seed, 18446744073709551615ull);
  EXPECT_EQ(c.dataDir, std::filesystem::path("/tmp/fw data"));
}

TEST(CommandLine, AScenarioRunsHeadless) {
  // --headless is not given here; the scenario alone turns it on. A seed may go with it, while a
  // frame count is refused in the table below.
  const CommandLine c = parse({"--scenario", "a.scn", "--seed", "3"});
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.scenario, std::filesystem::path("a.scn"));
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
  // --bogus, and the x given to --frames below, would be errors on their own. They pass because
  // nothing after --help or --version is judged.
  EXPECT_TRUE(parse({"--help", "--bogus"}).help);
  EXPECT_TRUE(parse({"-h"}).help);
  EXPECT_TRUE(parse({"--headless", "--version", "--frames", "x"}).version);
}

TEST(CommandLine, HelpListsEveryOptionTheDataVariableAndTheKeys) {
  const std::string help = usageText();
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // text begins with the usage line.
  EXPECT_EQ(help.rfind("Usage: fareway", 0), 0u) << help;
  for (const char* part :
       {"--headless", "--frames N", "--dt S", "--seed N", "--data-dir DIR", "--scenario FILE", "--fullscreen",
        "--size WxH", "--screenshot FILE", "--after-frames N", "--verbose", "--version", "--help",
        "FAREWAY_DATA_DIR", "WASD", "space", "Escape", "F11", "gamepad"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
}

// The views point at string literals, which live as long as the program, so the rows can be stored
// and copied freely.
struct BadArgs {
  std::vector<std::string_view> args;
  std::string message;
};

class BadCommandLines : public ::testing::TestWithParam<BadArgs> {};

TEST_P(BadCommandLines, NameTheArgumentAndWhatIsWrong) {
  try {
    parse(GetParam().args);
    // Reached only when the parser threw nothing. An exception of another type passes the catch
    // below and fails the test too.
    FAIL() << "accepted";
  } catch (const CommandLineError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Values just outside a range mark its edges: a frame time of 0 or 2, and a seed one above the
// largest. The time 1e-3 would be in range, yet the exponent form is refused. After --frames,
// "--headless" counts as the next option and leaves the value missing, while "-3" is taken as the
// value and rejected as a number. The "cannot be used with" rows pair options that are each
// accepted alone, so they test the check on the combination.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCommandLines,
    ::testing::Values(
        BadArgs{{"--fast"}, "unknown argument '--fast' (see --help)"},
        BadArgs{{"headless"}, "unknown argument 'headless' (see --help)"},
        BadArgs{{"--headless", "now"}, "unknown argument 'now' (see --help)"},
        BadArgs{{"--frames", "1", "2"}, "unknown argument '2' (see --help)"},
        BadArgs{{"--frames"}, "--frames needs a value"},
        BadArgs{{"--frames", "--headless"}, "--frames needs a value"},
        BadArgs{{"--frames="}, "--frames needs a value"},
        BadArgs{{"--frames", "ten"}, "--frames: 'ten' is not a whole number of frames (0 or more)"},
        BadArgs{{"--frames", "-3"}, "--frames: '-3' is not a whole number of frames (0 or more)"},
        BadArgs{{"--dt", "0"}, "--dt: '0' is not a frame time in seconds (more than 0, at most 1)"},
        BadArgs{{"--dt", "2"}, "--dt: '2' is not a frame time in seconds (more than 0, at most 1)"},
        BadArgs{{"--dt", "1e-3"}, "--dt: '1e-3' is not a frame time in seconds (more than 0, at most 1)"},
        BadArgs{{"--dt", "nan"}, "--dt: 'nan' is not a frame time in seconds (more than 0, at most 1)"},
        BadArgs{{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--seed", "18446744073709551616"},
                "--seed: '18446744073709551616' is not a whole number from 0 to 18446744073709551615"},
        BadArgs{{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
        BadArgs{{"--headless=yes"}, "--headless takes no value"},
        BadArgs{{"--scenario", "a.scn", "--frames", "5"},
                "--frames cannot be used with --scenario: the scenario says how long it runs"},
        BadArgs{{"--replay"}, "--replay needs a value"},
        BadArgs{{"--record", "a", "--record", "b"}, "--record is given twice"},
        BadArgs{
            {"--record", "a", "--scenario", "b.scn"},
            "--record cannot be used with --scenario: a scenario reaches into the game past what a player "
            "gives it, which a replay cannot hold"},
        BadArgs{{"--replay", "a", "--seed", "1"},
                "--seed cannot be used with --replay: the replay plays from the start it recorded, in a data "
                "folder "
                "of its own"},
        BadArgs{
            {"--replay", "a", "--data-dir", "d"},
            "--data-dir cannot be used with --replay: the replay plays from the start it recorded, in a data "
            "folder of its own"},
        BadArgs{{"--replay", "a", "--headless", "--screenshot", "s.png"},
                "--screenshot needs the window: it cannot be used with --headless"}));

TEST(CommandLine, ReadsWhereToRecordAndWhatToReplay) {
  EXPECT_EQ(parse({"--record", "run.fwreplay"}).record, std::filesystem::path("run.fwreplay"));
  // A replay may run without a window; it is only a screenshot added to this pair that the table
  // above refuses.
  const CommandLine c = parse({"--replay=run.fwreplay", "--headless"});
  EXPECT_EQ(c.replay, std::filesystem::path("run.fwreplay"));
  EXPECT_TRUE(c.headless);
}

}  // namespace
}  // namespace fareway
