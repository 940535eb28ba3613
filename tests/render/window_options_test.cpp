/*
 * Checks how command-line words become window settings and how bad ones are refused. Good lines go
 * through a small helper into a parsed record whose fields are compared one by one. Bad lines sit
 * in a table of name, arguments and message; a parameterised test runs once per row and expects a
 * CommandLineError with exactly that text, so a wording changed in the parser has to be changed
 * here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.hpp"

namespace fareway {
namespace {

// Takes a vector so that a test can write its arguments as a braced list. The views point at
// string literals, which outlive the call.
CommandLine parse(std::vector<std::string_view> args) { return parseCommandLine(args); }

TEST(WindowOptions, AreReadFromTheCommandLine) {
  // Both ways to give a value appear here: as the next argument (--size 800x600) and joined with
  // an equals sign (--after-frames=3).
  const CommandLine cmd = parse({"--size", "800x600", "--fullscreen", "--screenshot", "menu.png", "--after-frames=3"});
  EXPECT_EQ(cmd.windowWidth, 800);
  EXPECT_EQ(cmd.windowHeight, 600);
  EXPECT_TRUE(cmd.fullscreen);
  EXPECT_EQ(cmd.screenshot, std::filesystem::path("menu.png"));
  EXPECT_EQ(cmd.afterFrames, 3);
  EXPECT_FALSE(cmd.headless);
}

TEST(WindowOptions, AScenarioRunsInAWindowOfTheGivenSize) {
  const CommandLine cmd = parse({"--scenario", "a.scn", "--window", "--size", "720x1280"});
  EXPECT_TRUE(cmd.window);
  EXPECT_FALSE(cmd.headless);
  EXPECT_EQ(cmd.windowWidth, 720);
  EXPECT_EQ(cmd.windowHeight, 1280);
  EXPECT_TRUE(parse({"--scenario", "a.scn"}).headless) << "without --window a scenario stays headless";
}

struct BadCase {
  const char* name;
  std::vector<std::string_view> args;
  std::string message;
};

class BadWindowOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWindowOptions, AreRefusedWithOneClearLine) {
  try {
    parse(GetParam().args);
    // FAIL returns from this function without throwing, so the catch below does not see it. An
    // exception of another type goes on to gtest, which reports the test as failed.
    FAIL() << "accepted";
  } catch (const CommandLineError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// Begins with a space because the rows append it straight after the quoted value, as in --size:
// '10x10' is not a window size.
const std::string kSizeHelp = " is not a window size WIDTHxHEIGHT in pixels (each 64 to 16384, e.g. 1280x720)";

// The last row holds two sizes that are both valid alone; it is the repetition that is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BadWindowOptions,
    ::testing::Values(
        BadCase{"noSeparator", {"--size", "1280"}, "--size: '1280'" + kSizeHelp},
        BadCase{"tooSmall", {"--size", "10x10"}, "--size: '10x10'" + kSizeHelp},
        BadCase{"negative", {"--size", "-800x600"}, "--size: '-800x600'" + kSizeHelp},
        BadCase{"trailing", {"--size", "800x600px"}, "--size: '800x600px'" + kSizeHelp},
        BadCase{"capitalX", {"--size", "800X600"}, "--size: '800X600'" + kSizeHelp},
        BadCase{"noValue", {"--size"}, "--size needs a value"},
        BadCase{"zeroFrames",
                {"--screenshot", "a.png", "--after-frames", "0"},
                "--after-frames: '0' is not a whole number of frames (1 or more)"},
        BadCase{"framesWithoutScreenshot",
                {"--after-frames", "2"},
                "--after-frames needs --screenshot: it says when the screenshot is taken"},
        BadCase{"screenshotHeadless",
                {"--headless", "--screenshot", "a.png"},
                "--screenshot needs the window: it cannot be used with --headless"},
        BadCase{"fullscreenInAScenario",
                {"--scenario", "a.scn", "--fullscreen"},
                "--fullscreen needs the window: it cannot be used with --scenario without --window"},
        BadCase{"windowWithoutScenario",
                {"--window"},
                "--window needs --scenario: the game itself opens a window unless --headless is given"},
        BadCase{"windowHeadless",
                {"--scenario", "a.scn", "--window", "--headless"},
                "--window cannot be used with --headless"},
        BadCase{"screenshotInAWindowScenario",
                {"--scenario", "a.scn", "--window", "--screenshot", "a.png"},
                "--screenshot cannot be used with --scenario: the scenario's own screenshot lines take "
                "pictures"},
        BadCase{"fullscreenWithAValue", {"--fullscreen=yes"}, "--fullscreen takes no value"},
        BadCase{"sizeTwice", {"--size", "800x600", "--size", "640x480"}, "--size is given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fareway
