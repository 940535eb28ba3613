/*
 * Checks how the JSON catalogue of road chunks is read: the game's own data must load, a small
 * text must come back value for value, and faulty texts must be refused with an exact message. The
 * faulty texts are put together by file() from two shared fragments and run through one
 * parameterised test. Its expected places are columns counted through those fragments, so a change
 * to a fragment's length moves them. Loading from a path and parsing a text report failure through
 * the same exception type.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/endless/chunk_catalogue.hpp"

namespace fareway::test {
namespace {

// This fragment is 104 characters long and follows a "{", so it fills columns 2 to 105. Its exit
// value starts at column 78, the place expected by NoJoinForTheFirstChunk.
const std::string kFirst =
    R"("firstChunk": {"name": "Start", "size": [40, 80], "entry": "South", "exit": "North", "variant": "start"})";
// Comes in by the South and leaves by the North, so it can follow both the first chunk and itself.
// That makes it a complete pool, to which a case can add one faulty kind. At 93 characters it
// fills columns 118 to 210, and a kind added after ", " starts at 213.
const std::string kNorth =
    R"({"name": "North", "size": [40, 80], "entry": "South", "exit": "North", "variants": ["plain"]})";

// Builds the whole text on one line, so places differ by column alone. With the default first
// chunk, the bracket of the kinds list is at column 117 and the first kind at 118. An empty
// argument gives an empty list, as NoKinds needs.
std::string file(const std::string& kinds, const std::string& first = kFirst) {
  return "{" + first + ", \"kinds\": [" + kinds + "]}";
}

TEST(ChunkFile, TheGamesDataLoadsWithAKindForEverySide) {
  // Reads the data the game runs on, found relative to the test data directory, so an edit to that
  // file can fail this test.
  const ChunkCatalogue c =
      loadChunkCatalogue(std::string(FAREWAY_TEST_DATA_DIR) + "/../data/endless/chunks.json");
  // The first chunk's single "variant" entry is stored as a list of one, in the same field that
  // holds a kind's "variants".
  EXPECT_EQ(c.first.variants, std::vector<std::string>{"start"});
  EXPECT_GE(c.kinds.size(), 6u);
  // Both flags must end up set: a pool with bends to one side alone would pass the count of kinds
  // above but fail here.
  bool bends[2] = {false, false};  // a left and a right bend off the northward road
  for (const auto& k : c.kinds) {
    EXPECT_GE(k.variants.size(), 2u) << k.name;
    if (k.entry == Direction::South && k.exit == Direction::West) bends[0] = true;
    if (k.entry == Direction::South && k.exit == Direction::East) bends[1] = true;
  }
  EXPECT_TRUE(bends[0] && bends[1]);
}

// The length of 120 is needed, not arbitrary: the "bridge" layout is refused on a straight shorter
// than that, as LayoutThatDoesNotFit shows.
TEST(ChunkFile, AGoodFileReadsAsWritten) {
  const ChunkCatalogue c = parseChunkCatalogue(
      "{" + kFirst + R"(, "chunksAhead": 4, "kinds": [{"name": "North", "size": [40, 120], "entry": "South",
      "exit": "North", "weight": 3, "variants": ["bridge", "hearts"]}]})",
      "chunks.json");
  EXPECT_EQ(c.chunksAhead, 4);
  ASSERT_EQ(c.kinds.size(), 1u);
  EXPECT_EQ(c.kinds[0].name, "North");
  EXPECT_EQ(c.kinds[0].size, fw::Vec2(40.0f, 120.0f));
  EXPECT_EQ(c.kinds[0].weight, 3);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(c.kinds[0].variants, (std::vector<std::string>{"bridge", "hearts"}));
}

struct BadFile {
  const char* name;
  std::string text;
  const char* place;    // "LINE:COLUMN" of the value at fault
  const char* message;  // the whole reason after the place
};

class ChunkFileErrors : public ::testing::TestWithParam<BadFile> {};

// Compares the whole message, "file:line:column: reason", so rewording an error in the parser
// means changing the case here too. An exception of another type is not caught and fails the test.
TEST_P(ChunkFileErrors, NameTheFileThePlaceAndTheReason) {
  const BadFile c = GetParam();
  try {
    parseChunkCatalogue(c.text, "data/endless/chunks.json");
    FAIL() << "accepted";
  } catch (const ChunkFileError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("data/endless/chunks.json:") + c.place + ": " + c.message);
  }
}

// Where a text has two faults, the expected message fixes which is reported. WideBend leaves by
// the West with no kind coming in by the East, yet the complaint is about its shape, so shapes are
// reported ahead of joins. TollgateOnABend adds the kind "W" so that its bend does have a
// successor. The place is that of the value, not the key: in TypoInAKey "kind" starts at column
// 108, but the error points to its list at 116.
INSTANTIATE_TEST_SUITE_P(
    Files, ChunkFileErrors,
    ::testing::Values(
        BadFile{
            "NoJoinForAnExit",
            file(
                kNorth +
                R"(, {"name": "ToEast", "size": [40, 40], "entry": "South", "exit": "East", "variants": ["plain"]})"),
            "1:276",
            "kinds[1].exit: \"ToEast\" leaves by the East side, but no kind comes in by the West side"},
        BadFile{
            "NoJoinForTheFirstChunk",
            file(
                R"({"name": "East", "size": [80, 40], "entry": "West", "exit": "East", "variants": ["plain"]})"),
            "1:78",
            "firstChunk.exit: \"Start\" leaves by the North side, but no kind comes in by the South side"},
        BadFile{
            "HeadsSouth",
            file(
                kNorth +
                R"(, {"name": "Back", "size": [40, 40], "entry": "West", "exit": "South", "variants": ["plain"]})"),
            "1:213",
            "kinds[1]: \"Back\": the road never heads south (so that it cannot cross itself): no chunk may "
            "leave "
            "by the South side or come in by the North side"},
        BadFile{
            "WideBend",
            file(
                R"({"name": "Bend", "size": [80, 40], "entry": "South", "exit": "West", "variants": ["plain"]})"),
            "1:118", "kinds[0]: \"Bend\": a bend must be 40 by 40 metres"},
        BadFile{
            "UnknownSide",
            file(
                R"({"name": "N", "size": [40, 80], "entry": "south", "exit": "North", "variants": ["plain"]})"),
            "1:159", "kinds[0].entry: \"south\" is not a side (North, East, South or West)"},
        BadFile{
            "UnknownLayout",
            file(
                R"({"name": "N", "size": [40, 80], "entry": "South", "exit": "North", "variants": ["plain", "castle"]})"),
            "1:207",
            "kinds[0].variants[1]: \"castle\" is not a chunk layout (known: start plain hearts roadworks "
            "traffic "
            "windmills advert tollgate conveyor barrels sign bridge flyover)"},
        BadFile{
            "LayoutThatDoesNotFit",
            file(
                kNorth +
                R"(, {"name": "N2", "size": [40, 80], "entry": "South", "exit": "North", "variants": ["bridge"]})"),
            "1:294",
            "kinds[1].variants[0]: the \"bridge\" layout needs a straight chunk heading North at least 120 "
            "metres long"},
        BadFile{
            "TollgateOnABend",
            file(
                kNorth +
                R"(, {"name": "B", "size": [40, 40], "entry": "South", "exit": "West", "variants": ["tollgate"]}, )"
                R"({"name": "W", "size": [40, 40], "entry": "East", "exit": "North", "variants": ["plain"]})"),
            "1:292", "kinds[1].variants[0]: the \"tollgate\" layout needs a straight chunk"},
        BadFile{"NoLayouts",
                file(R"({"name": "N", "size": [40, 80], "entry": "South", "exit": "North", "variants": []})"),
                "1:197", "kinds[0].variants: must name at least one layout"},
        BadFile{"MissingSize",
                file(R"({"name": "N", "entry": "South", "exit": "North", "variants": ["plain"]})"), "1:118",
                "kinds[0]: the entry \"size\" is missing"},
        BadFile{
            "SizeOfThree",
            file(
                R"({"name": "N", "size": [40, 80, 1], "entry": "South", "exit": "North", "variants": ["plain"]})"),
            "1:140", "kinds[0].size: must hold two numbers, [x, y] in metres"},
        BadFile{
            "WeightZero",
            file(
                R"({"name": "N", "size": [40, 80], "entry": "South", "exit": "North", "weight": 0, "variants": ["plain"]})"),
            "1:195", "kinds[0].weight: must be 1 to 20"},
        BadFile{"SameNameTwice", file(kNorth + ", " + kNorth), "1:222",
                "kinds[1].name: \"North\" is the name of an earlier kind"},
        BadFile{
            "StartInThePool",
            file(
                R"({"name": "N", "size": [40, 80], "entry": "South", "exit": "North", "variants": ["start"]})"),
            "1:197", "kinds[0].variants: the \"start\" layout is the first chunk's alone"},
        BadFile{
            "FirstChunkNotAStart",
            file(
                kNorth,
                R"("firstChunk": {"name": "S", "size": [40, 80], "entry": "South", "exit": "North", "variant": "plain"})"),
            "1:94", "firstChunk.variant: the first chunk is laid with the \"start\" layout"},
        BadFile{"NoKinds", file(""), "1:117", "kinds: must hold at least one kind of chunk"},
        BadFile{"TypoInAKey", "{" + kFirst + R"(, "kind": [])" + "}", "1:116",
                "unknown entry \"kind\" (expected firstChunk, kinds, chunksAhead)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is 11 characters long, so the parser runs out at column 12, one past the last
// character. Syntax errors carry the same "file:line:column" prefix as errors in the content.
TEST(ChunkFile, TextThatIsNotJsonIsReportedWithTheParsersPlace) {
  try {
    parseChunkCatalogue("{\"kinds\": [", "chunks.json");
    FAIL() << "accepted";
  } catch (const ChunkFileError& e) {
    EXPECT_EQ(std::string(e.what()), "chunks.json:1:12: expected a value, found the end of the file");
  }
}

// A file that cannot be opened raises the same type as a malformed one, so a caller needs one
// handler for both.
TEST(ChunkFile, AMissingFileIsNamed) {
  EXPECT_THROW(loadChunkCatalogue("/nonexistent/chunks.json"), ChunkFileError);
}

}  // namespace
}  // namespace fareway::test
