/*
 * Pins the exact text the JSON helpers write and read, plus the UTC time format. The writers
 * append to a string the caller owns, the flat parser returns members or an error with its
 * position, and a separate check only tells whether a text is one complete object. Tables of cases
 * drive the escaping and error tests, and one test feeds the writer's output back to the parser so
 * that both sides stay in agreement. No state is shared, so the tests run in any order.
 */
#include "sdk/common/json.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "sdk/common/wall_clock.hpp"

namespace fw::sdk {
namespace {

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores. The expected text includes the surrounding quotes, which
// appendJsonString writes itself.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string json;
};

class JsonStringTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonStringTest, EscapesWhatJsonRequiresAndKeepsTheRest) {
  std::string out;
  appendJsonString(out, GetParam().text);
  EXPECT_EQ(out, GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Texts, JsonStringTest,
                         ::testing::Values(EscapeCase{"plain", "Ad Action = Show", "\"Ad Action = Show\""},
                                           EscapeCase{"quoteAndBackslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
                                           EscapeCase{"shortEscapes", "\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
                                           EscapeCase{"otherControls", std::string("\x00\x1f\x7f", 3),
                                                      "\"\\u0000\\u001f\\u007f\""},
                                           EscapeCase{"utf8Kept", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c",
                                                      "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x8c\""},
                                           EscapeCase{"strayByte",
                                                      "a\xff"
                                                      "b",
                                                      "\"a\\ufffdb\""},
                                           EscapeCase{"truncatedSequence", "\xe2\x82", "\"\\ufffd\\ufffd\""},
                                           EscapeCase{"overlongSlash", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
                                           EscapeCase{"surrogateBytes", "\xed\xa0\x80",
                                                      "\"\\ufffd\\ufffd\\ufffd\""},
                                           EscapeCase{"slashKept", "a/b", "\"a/b\""}),
                         [](const auto& info) { return info.param.name; });

TEST(JsonNumberTest, NumbersReadBackExactlyAndNonFiniteOnesAreNull) {
  // Generic, so that doubles and 64-bit integers each reach appendJsonNumber with their own type
  // instead of being converted first.
  const auto text = [](auto v) {
    std::string out;
    appendJsonNumber(out, v);
    return out;
  };
  EXPECT_EQ(text(41.5), "41.5");
  EXPECT_EQ(text(0.1), "0.1");
  EXPECT_EQ(text(-2.0), "-2");
  // JSON has no spelling for NaN or infinity, so writing them as numbers would make the whole text
  // unreadable.
  EXPECT_EQ(text(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(text(std::numeric_limits<double>::infinity()), "null");
  // A double has 53 bits of precision and would round this value up to 9223372036854775808, so
  // integers must not pass through one.
  EXPECT_EQ(text(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(text(std::int64_t{-5}), "-5");
}

TEST(FlatJsonTest, ReadsScalarsInOrder) {
  const auto object = parseFlatJsonObject(
      " {\"a\": \"x\\u00e9\\ud83d\\ude8c\\n\", \"b\": -1.5e2, \"c\": true, \"d\": null, \"e\": false}\n");
  // Stops the test on a failed parse, since the lookups below dereference what find returns.
  ASSERT_FALSE(object.error.has_value()) << object.error->what;
  ASSERT_EQ(object.members.size(), 5u);
  EXPECT_EQ(std::get<std::string>(object.find("a")->value), "x\xc3\xa9\xf0\x9f\x9a\x8c\n");
  EXPECT_EQ(std::get<double>(object.find("b")->value), -150.0);
  EXPECT_EQ(std::get<bool>(object.find("c")->value), true);
  EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(object.find("d")->value));
  EXPECT_EQ(object.members[4].key, "e");
  // Columns count from 1 and point at the value, not the key: the leading space is column 1, the
  // brace 2, the key 3 to 5, and the value's opening quote 8.
  EXPECT_EQ(object.find("a")->column, 8);
  EXPECT_EQ(parseFlatJsonObject("{}").members.size(), 0u);
}

struct ParseErrorCase {
  const char* name;
  std::string text;
  int line;
  int column;
  std::string what;
};

class FlatJsonErrorTest : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(FlatJsonErrorTest, SaysWhereAndWhat) {
  const auto object = parseFlatJsonObject(GetParam().text);
  ASSERT_TRUE(object.error.has_value());
  // A failed parse hands back no members, even when some were read before the error, as in the
  // duplicate key case.
  EXPECT_TRUE(object.members.empty());
  EXPECT_EQ(object.error->line, GetParam().line);
  EXPECT_EQ(object.error->column, GetParam().column);
  EXPECT_EQ(object.error->what, GetParam().what);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FlatJsonErrorTest,
    ::testing::Values(
        ParseErrorCase{"empty", "", 1, 1, "expected '{' at the start of the object"},
        ParseErrorCase{"array", "[1]", 1, 1, "expected '{' at the start of the object"},
        ParseErrorCase{"nested", "{\"a\":{}}", 1, 6, "nested objects and arrays are not expected here"},
        ParseErrorCase{"duplicate", "{\"a\":1,\n\"a\":2}", 2, 4, "the key \"a\" appears twice"},
        ParseErrorCase{"trailingComma", "{\"a\":1,}", 1, 8, "expected a quoted key"},
        ParseErrorCase{"trailingText", "{} x", 1, 4, "unexpected text after the object"},
        ParseErrorCase{"badNumber", "{\"a\":1.2.3}", 1, 6, "\"1.2.3\" is not a number"},
        ParseErrorCase{"loneMinus", "{\"a\":-}", 1, 6, "\"-\" is not a number"},
        ParseErrorCase{"loneSurrogate", "{\"a\":\"\\udc00\"}", 1, 13,
                       "a \\u escape holds half of a surrogate pair"},
        ParseErrorCase{"badEscape", "{\"a\":\"\\q\"}", 1, 9, "unknown escape \\q"},
        ParseErrorCase{"rawNewline", "{\"a\":\"x\ny\"}", 1, 8, "a control character inside a string"},
        ParseErrorCase{"badUtf8", "{\"a\":\"\xff\"}", 1, 7, "a string holds bytes that are not UTF-8"},
        ParseErrorCase{"unclosed", "{\"a\":1", 1, 7, "expected ',' or '}' after a value"},
        ParseErrorCase{"leadingZero", "{\"a\":01}", 1, 6, "\"01\" is not a number"},
        ParseErrorCase{"pointWithoutDigits", "{\"a\":1.}", 1, 6, "\"1.\" is not a number"},
        ParseErrorCase{"pointFirst", "{\"a\":.5}", 1, 6, "expected a value"},
        ParseErrorCase{"exponentWithoutDigits", "{\"a\":1e}", 1, 6, "\"1e\" is not a number"},
        ParseErrorCase{"plusSign", "{\"a\":+1}", 1, 6, "expected a value"}),
    [](const auto& info) { return info.param.name; });

// What the packages write reads back: a zero byte written as \u0000, and an
// event line that names a parameter twice is whole.
TEST(FlatJsonTest, ReadsBackWhatThePackagesWrite) {
  std::string line = "{\"a\":";
  appendJsonString(line, std::string("x\0y", 3));
  line += "}";
  const auto object = parseFlatJsonObject(line);
  ASSERT_FALSE(object.error.has_value()) << object.error->what;
  EXPECT_EQ(std::get<std::string>(object.find("a")->value), std::string("x\0y", 3));
  // Unlike the flat parser, this check accepts nested values and repeated keys.
  EXPECT_TRUE(isJsonObject(R"({"name":"a","params":{"x":1,"x":2},"user":{}})"));
}

TEST(JsonObjectTest, TellsWholeObjectsFromTornOnes) {
  EXPECT_TRUE(isJsonObject(R"({"name":"a","params":{"x":1,"y":[1,2,{"z":null}]},"user":{}})"));
  EXPECT_TRUE(isJsonObject(" {} "));
  EXPECT_TRUE(isJsonObject(R"({"n":-0.5e+3})"));
  // Cut off inside a nested object; the next line is cut off inside a string.
  EXPECT_FALSE(isJsonObject(R"({"name":"a","params":{"x":1)"));
  EXPECT_FALSE(isJsonObject(R"({"time":"2025-03)"));
  EXPECT_FALSE(isJsonObject("[1]"));
  EXPECT_FALSE(isJsonObject(R"({"n":01})"));
  EXPECT_FALSE(isJsonObject(std::string(100, '[')));
  // Space may surround the object, but a second object after it makes the text invalid.
  EXPECT_FALSE(isJsonObject("{\"a\":1} {}"));
}

TEST(WallClockTest, IsoUtcHasMilliseconds) {
  using namespace std::chrono;
  EXPECT_EQ(isoUtc(WallTime(seconds(1740821400) + milliseconds(250))), "2025-03-01T09:30:00.250Z");
  // Times before 1970 must round down to the earlier second: -1 ms is second -1 plus 999 ms.
  // Rounding toward zero would leave a negative millisecond part.
  EXPECT_EQ(isoUtc(WallTime(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace fw::sdk
