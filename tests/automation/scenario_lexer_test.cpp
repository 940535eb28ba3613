/*
 * Feeds small scripts to splitLines and checks what comes back: the words of each line, whether
 * each was quoted, the line number it had in the file, and the error for bad quoting. Good and bad
 * quoting are driven by tables whose entries reach the test body through GetParam, so a new rule
 * usually needs just a new entry. Blank and comment lines have plain tests of their own.
 */
#include "automation/scenario_lexer.hpp"

#include <gtest/gtest.h>

#include "automation/scenario_error.hpp"

namespace fareway::scenario {
namespace {

struct LexCase {
  // One line of script that must yield exactly one lexed line, so neither a blank nor a comment
  // fits here.
  std::string line;
  std::vector<std::pair<std::string, bool>> words;  // text, quoted
};

class LexWords : public ::testing::TestWithParam<LexCase> {};

TEST_P(LexWords, SplitsAsTheLanguageSays) {
  const auto lines = splitLines(GetParam().line);
  // An ASSERT, since lines[0] is read next and must exist.
  ASSERT_EQ(lines.size(), 1u);
  std::vector<std::pair<std::string, bool>> got;
  for (const auto& w : lines[0].words) got.emplace_back(w.text, w.quoted);
  EXPECT_EQ(got, GetParam().words);
}

// A backslash escapes a quote or another backslash and otherwise stays, as in C:\path. In the case
// ending in two backslashes the pair uses itself up, so the quote after it closes the word. Empty
// quotes still make a word, a # inside a word starts no comment, and a trailing carriage return is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Quoting, LexWords,
    ::testing::Values(
        LexCase{"frames 10", {{"frames", false}, {"10", false}}},
        LexCase{"  expect   active\t/A  true ",
                {{"expect", false}, {"active", false}, {"/A", false}, {"true", false}}},
        LexCase{R"(expect log "Level 1 complete")",
                {{"expect", false}, {"log", false}, {"Level 1 complete", true}}},
        LexCase{R"(expect log "say \"hi\"")", {{"expect", false}, {"log", false}, {"say \"hi\"", true}}},
        LexCase{R"(expect log "back\\slash")", {{"expect", false}, {"log", false}, {"back\\slash", true}}},
        LexCase{R"(expect log "C:\path")", {{"expect", false}, {"log", false}, {"C:\\path", true}}},
        LexCase{R"(expect log "")", {{"expect", false}, {"log", false}, {"", true}}},
        LexCase{R"(expect log "ends in \\")", {{"expect", false}, {"log", false}, {"ends in \\", true}}},
        LexCase{"expect field Walker#1.speed 0",
                {{"expect", false}, {"field", false}, {"Walker#1.speed", false}, {"0", false}}},
        LexCase{"frames 1\r", {{"frames", false}, {"1", false}}}));

TEST(LexLines, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  const auto lines = splitLines("# a comment\n\n   \nlaunch\n  # indented comment\nframes 2\nexpect quit");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].number, 4);
  EXPECT_EQ(lines[1].number, 6);
  EXPECT_EQ(lines[2].number, 7);
  EXPECT_EQ(lines[2].words[0].text, "expect");
}

TEST(LexLines, AnEmptyFileHasNoLines) {
  EXPECT_TRUE(splitLines("").empty());
  EXPECT_TRUE(splitLines("\n\n# only comments\n").empty());
}

struct LexError {
  std::string text;
  int line;
  std::string reason;
};

class LexErrors : public ::testing::TestWithParam<LexError> {};

// Just ScenarioError is caught; an exception of another type escapes and GoogleTest reports it as
// a failure.
TEST_P(LexErrors, NameTheLineAndTheFault) {
  try {
    splitLines(GetParam().text);
    FAIL() << "no error for " << GetParam().text;
  } catch (const ScenarioError& e) {
    EXPECT_EQ(e.line(), GetParam().line);
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

// In the second case the backslash escapes the last quote, so nothing closes the word. A quote may
// neither open in the middle of a word nor be followed directly by more text.
INSTANTIATE_TEST_SUITE_P(
    Quoting, LexErrors,
    ::testing::Values(LexError{"launch\nexpect log \"never closed", 2, "unterminated quote"},
                      LexError{R"(expect log "escaped at the end\")", 1, "unterminated quote"},
                      LexError{R"(expect log "a"b)", 1, "after a closing quote"},
                      LexError{"frames 1\n\nexpect log ab\"c\"", 3, "quote inside the word"}));

}  // namespace
}  // namespace fareway::scenario
