// The game's one UTF-8 codec: what it takes as valid, and how text with
// faults reads on screen.
#include "engine/core/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace fw {
namespace {

// One text with its expected reading: the code points it decodes to, and where its first fault
// lies, counted in bytes and not in characters.
struct Decoding {
  const char* name;
  std::string text;
  std::u32string codes;
  std::size_t firstInvalid;
};

class Utf8Text : public ::testing::TestWithParam<Decoding> {};

TEST_P(Utf8Text, DecodesAndFindsTheFirstFault) {
  EXPECT_EQ(decodeUtf8(GetParam().text), GetParam().codes);
  EXPECT_EQ(invalidUtf8At(GetParam().text), GetParam().firstInvalid);
}

// A text without faults has no offset to give, so npos stands for "none".
constexpr auto kNone = std::string_view::npos;

// Bytes that form no valid code are replaced one for one: the cut "\xe2\x82" gives two U+FFFD, not
// one. StrayByte splits its literal because "\xffb" would be read as a single hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Text,
    ::testing::Values(Decoding{"Plain", "Bus 7", U"Bus 7", kNone},
                      Decoding{"EveryLength", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x9a\x8c",
                               U"\u00e9\u20ac\U0001F68C", kNone},
                      Decoding{"StrayByte",
                               "a\xff"
                               "b",
                               U"a\uFFFDb", 1},
                      Decoding{"CutAtTheEnd", "a\xe2\x82", U"a\uFFFD\uFFFD", 1},
                      Decoding{"OverlongSlash", "\xc0\xaf", U"\uFFFD\uFFFD", 0},
                      Decoding{"SurrogateBytes", "x\xed\xa0\x80", U"x\uFFFD\uFFFD\uFFFD", 1},
                      Decoding{"BeyondUnicode", "\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Text, LooksForFaultsFromWhereItIsAsked) {
  // The answer counts from the start of the text, not from the starting offset: bytes 1 and 2 form
  // a valid é, so the fault is at 3.
  EXPECT_EQ(invalidUtf8At("\xff\xc3\xa9\xff", 1), 3u);
  std::string out;
  appendUtf8(out, U'\U0001F68C');
  EXPECT_EQ(out, "\xf0\x9f\x9a\x8c");
}

}  // namespace
}  // namespace fw
