/*
 * Checks that level and briefing files are read correctly and that a faulty one is refused with an
 * exact message naming the file, line, column and entry. The tests build their files as text from
 * one good level: a helper wraps it into a ten-level file, and two others swap a piece of text to
 * plant a fault. A table of such texts then runs through one parameterised test that compares the
 * whole message. Since places are given as line and column, the spacing and line breaks of the
 * good level are part of the expected results. The last test loads the real level and briefing
 * files from disk instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/gameplay/level_file.hpp"
#include "content/gameplay/route_geometry.hpp"

namespace fareway {
namespace {

// One good level; the bad cases below each break it in one place.
const std::string kGoodLevel =
    R"({"level": 1, "pickupName": "A", "dropName": "B", "toPickup": [[0, -270], [0, -130]],
        "toDrop": [[0, -130], [0, 0], [100, 0], [100, 80]], "hearts": [60], "hurdles": [200],
        "traffic": [{"at": 300, "side": "left"}]})";

// Puts the given level first, unaltered, so a fault planted in it, even in its number, reaches the
// parser. The remaining places up to count hold copies of kGoodLevel.
std::string fileWith(const std::string& first, int mode = 1, int count = 10) {
  std::string levels;
  for (int i = 1; i <= count; ++i) {
    std::string level = i == 1 ? first : kGoodLevel;
    const auto at = level.find("\"level\": 1");
    // The copies must count on from 2, or they would break the rule that levels are listed in
    // order. The 10 is the length of the text "level": 1 with its quotes and space.
    if (i > 1 && at != std::string::npos) level.replace(at, 10, "\"level\": " + std::to_string(i));
    levels += (i > 1 ? "," : "") + level;
  }
  return "{\"mode\": " + std::to_string(mode) + ", \"levels\": [" + levels + "]}";
}

// Changes the first occurrence only. If the text is not found, the expectation reports it and the
// text comes back unchanged, since replacing at npos would throw.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A good file with one change in its last level, far down the file.
std::string lastLevelWith(const std::string& what, const std::string& with) {
  std::string text = fileWith(kGoodLevel);
  // Searching from the end finds the occurrence in level 10, because every level repeats the same
  // text.
  const auto at = text.rfind(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

TEST(LevelFile, ReadsAGoodFile) {
  const LevelSet set = parseLevelFile(fileWith(kGoodLevel), "outdoor.json", 1);
  // Must be an ASSERT: the lines below index levels 0 and 9.
  ASSERT_EQ(set.levels.size(), 10u);
  const LevelLayout& l = set.levels[0];
  EXPECT_EQ(l.number, 1);
  EXPECT_EQ(l.toDrop.size(), 4u);
  // The way to the pick-up is 140 m and the way to the drop 130 + 100 + 80 = 310 m, which makes
  // 450 m.
  EXPECT_FLOAT_EQ(route::length(l.toPickup) + route::length(l.toDrop), 450.0f);
  ASSERT_EQ(l.traffic.size(), 1u);
  EXPECT_FALSE(l.traffic[0].busSide);
  EXPECT_EQ(set.levels[9].number, 10);
}

struct BadLevel {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  std::string text;      // the whole file
  // A missing entry has no value to point at, so its case gives the brace of the level (1:24); a
  // repeated key is placed at its second appearance (2:95).
  std::string place;     // "LINE:COLUMN" of the value at fault
  std::string expected;  // the message, after "FILE:LINE:COLUMN: "
};

class BadLevelFile : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelFile, NamesTheEntryAndTheFault) {
  try {
    parseLevelFile(GetParam().text, "outdoor.json", 1);
    // Without this, a faulty file that parses would pass the test, as the catch block would never
    // run.
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    // Comparing the full text pins the wording too, so rewording a parser message means changing
    // the table. An exception of another type is not caught here and fails the test.
    EXPECT_EQ(std::string(e.what()), "outdoor.json:" + GetParam().place + ": " + GetParam().expected);
  }
}

// Hearts, hurdles and traffic are placed in metres along the whole route. In the good level the
// pick-up stop lies at 140 m, the corners at 270 and 370 m and the drop stop at 450 m. So a hurdle
// at 255 m has only 15 m of straight street after it instead of 35, and a heart at 130 m is 10 m
// from a stop. Moving a point of the route shifts all distances after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelFile,
    ::testing::Values(
        BadLevel{"WrongMode", fileWith(kGoodLevel, 2), "1:10",
                 "mode: is 2, but this file holds the levels of mode 1"},
        BadLevel{"NineLevels", fileWith(kGoodLevel, 1, 9), "1:23", "levels: holds 9 levels, expected 10"},
        BadLevel{"OutOfOrder", fileWith(replaced(kGoodLevel, "\"level\": 1", "\"level\": 2")), "1:34",
                 "levels[0].level: is 2, expected 1 (levels are listed in order from 1)"},
        BadLevel{
            "UnknownKey", fileWith(replaced(kGoodLevel, "\"hearts\"", "\"heart\"")), "2:70",
            "levels[0]: unknown entry \"heart\" (expected level, pickupName, dropName, toPickup, toDrop, "
            "cruiseKmh, hearts, checkpoints, hurdles, rain, snow, traffic)"},
        BadLevel{"MissingStop", fileWith(replaced(kGoodLevel, "\"dropName\": \"B\",", "")), "1:24",
                 "levels[0]: the entry \"dropName\" is missing"},
        BadLevel{
            "OffTheStreets", fileWith(replaced(kGoodLevel, "[[0, -270]", "[[5, -270]")), "1:86",
            "levels[0].toPickup[0]: [5, -270] is not on a street (streets run every 100 m from -300 to 300)"},
        BadLevel{"Diagonal", fileWith(replaced(kGoodLevel, "[100, 0], [100, 80]", "[100, 0], [200, 80]")),
                 "2:49",
                 "levels[0].toDrop[3]: the way from [100, 0] to [200, 80] does not follow one street"},
        BadLevel{"LeavesTheStreet",
                 fileWith(replaced(kGoodLevel, "[0, 0], [100, 0], [100, 80]", "[0, 0], [0, 50], [100, 50]")),
                 "2:48", "levels[0].toDrop[3]: the way from [0, 50] to [100, 50] does not follow one street"},
        BadLevel{"DropNotAtPickup",
                 fileWith(replaced(kGoodLevel, "\"toDrop\": [[0, -130]", "\"toDrop\": [[0, -120]")), "2:20",
                 "levels[0].toDrop[0]: must be the pick-up stop [0, -130]"},
        BadLevel{"ShortRunIn", fileWith(replaced(kGoodLevel, "[100, 80]", "[100, 40]")), "2:19",
                 "levels[0].toDrop: needs 60 m of straight street before the drop stop"},
        BadLevel{"TooShort",
                 fileWith(replaced(replaced(kGoodLevel, "[[0, -270], [0, -130]]", "[[0, -200], [0, -130]]"),
                                   "\"hurdles\": [200]", "\"hurdles\": [150]")),
                 "1:24", "levels[0]: the route is 380 m long; a level drives 400 to 1500 m"},
        BadLevel{"HeartAtTheStop", fileWith(replaced(kGoodLevel, "\"hearts\": [60]", "\"hearts\": [130]")),
                 "2:72", "levels[0].hearts[0]: 130 m lies within 25 m of the start or a stop"},
        BadLevel{"HeartOffTheRoute", fileWith(replaced(kGoodLevel, "\"hearts\": [60]", "\"hearts\": [900]")),
                 "2:72", "levels[0].hearts[0]: 900 m is not on the route (0 to 450 m)"},
        BadLevel{"HurdleInACorner",
                 fileWith(replaced(kGoodLevel, "\"hurdles\": [200]", "\"hurdles\": [255]")), "2:89",
                 "levels[0].hurdles[0]: a hurdle needs 45 m of straight street before it and 35 m after it, "
                 "to drive "
                 "round it"},
        BadLevel{
            "CarBlocksTheWayRound",
            fileWith(replaced(kGoodLevel, "{\"at\": 300, \"side\": \"left\"}",
                              "{\"at\": 230, \"side\": \"left\"}")),
            "3:28",
            "levels[0].traffic[0].at: a parked car 30 m from the hurdle at 200 m blocks the way round it"},
        BadLevel{"CarSide", fileWith(replaced(kGoodLevel, "\"side\": \"left\"", "\"side\": \"middle\"")),
                 "3:41", "levels[0].traffic[0].side: is \"middle\", expected \"right\" or \"left\""},
        BadLevel{"NotANumber", fileWith(replaced(kGoodLevel, "\"hearts\": [60]", "\"hearts\": [\"60\"]")),
                 "2:72", "levels[0].hearts[0]: must be a number, not a text in quotes"},
        BadLevel{"DeepWrongType", lastLevelWith("\"side\": \"left\"", "\"side\": 1"), "21:41",
                 "levels[9].traffic[0].side: must be a text in quotes, not a number"},
        BadLevel{"KeyTwice",
                 fileWith(replaced(kGoodLevel, "\"hurdles\": [200]", "\"hurdles\": [200], \"hearts\": [70]")),
                 "2:95", "the key \"hearts\" appears twice"}),
    [](const ::testing::TestParamInfo<BadLevel>& info) { return info.param.name; });

TEST(LevelFile, SyntaxErrorsGiveTheLineAndColumn) {
  try {
    // The stray comma is on the third line, after two spaces, the quoted key, a colon, a space and
    // the bracket, hence column 14.
    parseLevelFile("{\n  \"mode\": 1,\n  \"levels\": [,]\n}", "indoor.json", 1);
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(std::string(e.what()), "indoor.json:3:14: unexpected character ','; expected a value");
  }
}

TEST(BriefingFile, NeedsOneTextPerLevel) {
  // Two texts are too few for ten levels; only the refusal is checked here, not its message.
  EXPECT_THROW(parseBriefingFile(R"({"instructions": ["a", "b"]})", "briefings.json"), LevelFileError);
  try {
    // Ten texts satisfy the count, so the empty last one is the fault. The first text starts at
    // column 19 and each takes four columns with its comma, so the tenth is at 19 + 9 * 4 = 55.
    parseBriefingFile(R"({"instructions": ["a","b","c","d","e","f","g","h","i",""]})", "briefings.json");
    FAIL() << "accepted";
  } catch (const LevelFileError& e) {
    EXPECT_EQ(std::string(e.what()), "briefings.json:1:55: instructions[9]: must not be empty");
  }
}

TEST(ShippedLevels, BothModesAndTheBriefingsLoad) {
  const std::string dir = std::string(FAREWAY_TEST_DATA_DIR) + "/../data/levels/";
  // The second argument is the mode the file must declare: 1 for outdoor, 2 for indoor.
  const LevelSet outdoor = loadLevelFile(dir + "outdoor.json", 1);
  const LevelSet indoor = loadLevelFile(dir + "indoor.json", 2);
  EXPECT_EQ(loadBriefingFile(dir + "briefings.json").size(), 10u);
  // Later levels are longer and hold more hurdles than earlier ones.
  for (const LevelSet* set : {&outdoor, &indoor}) {
    // Only the two ends of each list are compared, so a dip among the levels between them goes
    // unnoticed.
    const auto& first = set->levels.front();
    const auto& last = set->levels.back();
    EXPECT_GT(route::length(last.toPickup) + route::length(last.toDrop),
              route::length(first.toPickup) + route::length(first.toDrop) * 1.5f);
    // Strictly more: an equal number of hurdles fails.
    EXPECT_GT(last.hurdles.size(), first.hurdles.size());
  }
}

}  // namespace
}  // namespace fareway
