// The JSON reader the game's data files share, and the checks their loaders
// make with it.
#include "engine/core/json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fw {
namespace {

TEST(JsonValue, EveryValueKeepsWhereItStartsAndObjectsKeepTheirOrder) {
  // Columns count from 1, a tab is one column and \r\n is one line break: the object after four
  // spaces is at 2:5, and "x" after the tab is at 3:7.
  const JsonValue root = parseJson("{\"b\": [1,\r\n    {\"a\": null}],\n\t\"c\": \"x\"}");
  EXPECT_EQ(root.line, 1);
  EXPECT_EQ(root.column, 1);
  ASSERT_EQ(root.members.size(), 2u);
  EXPECT_EQ(root.members[0].first, "b");
  EXPECT_EQ(root.members[1].first, "c");
  const JsonValue& list = root.members[0].second;
  EXPECT_EQ(list.column, 7);
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].column, 8);
  const JsonValue& inner = list.items[1];
  EXPECT_EQ(inner.line, 2);
  EXPECT_EQ(inner.column, 5);
  EXPECT_EQ(inner.members[0].second.type, JsonValue::Type::Null);
  EXPECT_EQ(inner.members[0].second.column, 11);
  const JsonValue& text = root.members[1].second;
  EXPECT_EQ(text.line, 3);
  EXPECT_EQ(text.column, 7);
  EXPECT_EQ(text.text, "x");
}

TEST(JsonValue, ReadsEscapesAndUnicode) {
  EXPECT_EQ(parseJson(R"("a\"b\\c\/\t\u00e9\ud83d\ude8c")").text, "a\"b\\c/\t\xc3\xa9\xf0\x9f\x9a\x8c");
}

// Wraps a 1 in that many arrays: nested(2) is [[1]].
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(JsonValue, ReadsValuesNested64Deep) {
  const JsonValue root = parseJson(nested(64));
  // Goes down one array per turn, so after 64 turns it points at the number itself.
  const JsonValue* v = &root;
  for (int i = 0; i < 64; ++i) {
    ASSERT_EQ(v->items.size(), 1u);
    v = &v->items[0];
  }
  EXPECT_EQ(v->number, 1.0);
}

struct BadText {
  const char* name;
  // Owns its text, unlike the other fields, because nested() returns a temporary string.
  std::string text;
  int line;
  int column;
  const char* what;
};

class NotJson : public ::testing::TestWithParam<BadText> {};

TEST_P(NotJson, IsRefusedWithThePlaceAndTheReason) {
  try {
    parseJson(GetParam().text);
    // Reached only if the parser throws nothing; an exception of another type passes the handler
    // by and fails the test as well.
    FAIL() << "accepted";
  } catch (const JsonSyntaxError& e) {
    // The message holds the reason alone; the place comes from line() and column().
    EXPECT_EQ(std::string(e.what()), GetParam().what);
    EXPECT_EQ(e.line(), GetParam().line);
    EXPECT_EQ(e.column(), GetParam().column);
  }
}

// The place is where reading stopped making sense, not always where the value starts. [1.2.3] is
// refused at its second dot, column 5, and [1e400] just after the number, at column 7. The 65
// brackets of the nested case fill columns 1 to 65, so the refusal falls on the 1 in column 66.
// Broken UTF-8 is reported at the first byte of the bad sequence.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotJson,
    ::testing::Values(
        BadText{"Truncated", "{\"banners\": [", 1, 14, "expected a value, found the end of the file"},
        BadText{"TrailingText", "{} x", 1, 4, "unexpected text after the end of the value"},
        BadText{"KeyTwice", "{\"testMode\": true,\n \"testMode\": false}", 2, 2,
                "the key \"testMode\" appears twice"},
        BadText{"BadEscape", "{\"id\": \"a\\q\"}", 1, 10, "unknown escape \\q"},
        BadText{"LineBreakInText", "{\"id\": \"a\nb\"}", 1, 10,
                "a line break or control character inside a text in quotes"},
        BadText{"LoneSurrogate", "\"\\ud83d\"", 1, 8, "a lone surrogate in \\u escapes"},
        BadText{"LeadingZero", "[01]", 1, 3, "a number may not start with 0"},
        BadText{"NumberRunsOn", "[1.2.3]", 1, 5, "cannot read the number 1.2.3"},
        BadText{"NumberOutOfRange", "[1e400]", 1, 7, "the number 1e400 is out of range"},
        BadText{"Nested65Deep", nested(65), 1, 66, "the values are nested too deeply"},
        BadText{"StrayByte", "[\"a\xff\"]", 1, 4, "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"OverlongSlash", "\"\xc0\xaf\"", 1, 2, "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"OverlongZero", "\"\xe0\x80\x80\"", 1, 2, "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"SurrogateBytes", "\"\xed\xa0\x80\"", 1, 2,
                "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"BeyondUnicode", "\"\xf4\x90\x80\x80\"", 1, 2,
                "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"CutSequence", "\"\xe2\x82\"", 1, 2, "bytes that are not UTF-8 inside a text in quotes"},
        BadText{"ZeroEscape", "{\"id\": \"a\\u0000b\"}", 1, 10,
                "a \\u0000 (zero character) inside a text in quotes"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole numbers are told by their value, as RFC 8259 has one kind of number.
TEST(JsonValueChecks, AWholeNumberHasNoFractionHoweverItIsWritten) {
  const JsonValue root = parseJson("[3.0, -0, 2e1, 2.5]");
  EXPECT_EQ(root.items[0].asWholeNumber("n"), 3);
  EXPECT_EQ(root.items[1].asWholeNumber("n"), 0);
  EXPECT_EQ(root.items[2].asWholeNumber("n"), 20);
  try {
    // The argument is only a label for the message: root is a plain array with no levels in it.
    // The place is that of the value, column 16.
    root.items[3].asWholeNumber("levels[0].level");
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.inFile("data/f.json"), "data/f.json:1:16: levels[0].level: must be a whole number, not 2.5");
  }
}

TEST(JsonValueChecks, ANumberMustFitAFloat) {
  // 1e39 fits a double, so parsing accepts it, but it is above the largest float, about 3.4e38, so
  // asNumber() must refuse it. A number too big even for a double, such as 1e400, already fails in
  // parseJson().
  const JsonValue root = parseJson("{\"at\":\n 1e39}");
  try {
    root.member("at", "").asNumber("traffic[0].at");
    FAIL() << "accepted";
  } catch (const JsonError& e) {
    EXPECT_EQ(e.inFile("data/f.json"), "data/f.json:2:2: traffic[0].at: is out of range");
  }
}

}  // namespace
}  // namespace fw
